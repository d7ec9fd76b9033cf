import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Export end to end: `kivora --serve` with its embedded services, a seeded data
// file in a temporary data folder, Chromium and the real window; the files come
// back through Chromium's download event or the window's downloads folder.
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
