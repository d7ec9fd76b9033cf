import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Updates end to end: `kivora --serve` from a copy of the build, a release host
// on loopback with a key made at test time, and Chromium.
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
