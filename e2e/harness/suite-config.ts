import { fileURLToPath } from "node:url";
import { defineConfig, type ViteUserConfig } from "vitest/config";

type TestOptions = NonNullable<ViteUserConfig["test"]>;

/**
 * The configuration every end-to-end suite shares: its own folder as the root, one
 * test file at a time (each starts its own host, browser or window), and timeouts
 * that leave room for a loaded machine. A suite passes what it does differently.
 */
export function e2eSuite(configUrl: string, options: TestOptions = {}) {
  return defineConfig({
    test: {
      root: fileURLToPath(new URL(".", configUrl)),
      include: ["*.test.ts"],
      environment: "node",
      fileParallelism: false,
      testTimeout: 180_000,
      hookTimeout: 60_000,
      ...options,
    },
  });
}

/** A suite's screenshot tour: a script run through Vitest, not a test of `make test`. */
export function e2eScreenshots(configUrl: string, options: TestOptions = {}) {
  return e2eSuite(configUrl, { include: ["screenshots.ts"], testTimeout: 600_000, ...options });
}
