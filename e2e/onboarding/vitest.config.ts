import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// Onboarding and what's-new end to end: `kivora --serve` with its embedded
// services, Chromium and the real window. Both run west of UTC, where a release
// day read as a UTC instant would show as the day before.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["*.test.ts"],
    environment: "node",
    env: { TZ: "America/Los_Angeles" },
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 60_000,
  },
});
