import { defineConfig } from "vitest/config";
import { fileURLToPath } from "node:url";

// The benchmark is a script run by vitest (for TypeScript and the shared harness), not a test.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["host-figures.ts"],
    environment: "node",
    testTimeout: 900_000,
    hookTimeout: 120_000,
  },
});
