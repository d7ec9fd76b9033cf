import { e2eSuite } from "../harness/suite-config";

// The account paths end to end: `kivora --serve` with its embedded services,
// a temporary data folder and headless Chromium.
export default e2eSuite(import.meta.url, { testTimeout: 90_000 });
