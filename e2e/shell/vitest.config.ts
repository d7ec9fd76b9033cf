import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The application frame end to end: `kivora --serve` with a temporary data
// folder, driven by headless Chromium.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    globalSetup: ["./build-e2e-ui.ts"],
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 120_000,
  },
});
