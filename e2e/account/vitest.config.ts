import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The account paths end to end: `kivora --serve` with its embedded services,
// a temporary data folder and headless Chromium.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 60_000,
  },
});
