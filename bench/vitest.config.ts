import { defineConfig } from "vitest/config";
import { fileURLToPath } from "node:url";

// The benchmarks are scripts run by vitest (for TypeScript and the shared harness), not tests.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL(".", import.meta.url)),
    include: ["host-figures.ts", "deck-screen.ts", "import-screen.ts", "study-session.ts", "startup.ts"],
    environment: "node",
    testTimeout: 900_000,
    hookTimeout: 120_000,
  },
});
