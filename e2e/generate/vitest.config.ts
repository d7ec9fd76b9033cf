import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Card generation end to end: `kivora --serve` with its embedded services and
// their offline generator, a temporary data folder, Chromium and the real window.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 60_000,
  },
});
