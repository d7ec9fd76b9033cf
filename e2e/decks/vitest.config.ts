import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Deck management end to end: `kivora --serve` with its embedded services and
// a temporary data folder, driven by headless Chromium and by the real window.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
});
