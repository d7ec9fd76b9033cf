import { e2eSuite } from "../harness/suite-config";

// The application frame end to end: `kivora --serve` with a temporary data
// folder, driven by headless Chromium.
export default e2eSuite(import.meta.url, { globalSetup: ["./build-e2e-ui.ts"], testTimeout: 90_000, hookTimeout: 120_000 });
