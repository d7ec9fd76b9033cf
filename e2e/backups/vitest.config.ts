import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The automatic backups end to end: `kivora --serve` and the real window over a
// prepared data folder, the Settings row, restoring, and recovering a damaged
// data file through the interface.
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
