import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Import and export end to end: `kivora --serve` with its embedded services,
// files chosen through KIVORA_PICK_FILE, Chromium and the real window.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 90_000,
  },
});
