import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The update dialog's screenshots in the window (a script, not a test): see screenshots.ts.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["screenshots.ts"],
    environment: "node",
    testTimeout: 600_000,
    hookTimeout: 60_000,
  },
});
