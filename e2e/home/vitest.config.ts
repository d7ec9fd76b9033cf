import { e2eSuite } from "../harness/suite-config";

// The dashboard and the statistics end to end: `kivora --serve` with its
// embedded services, a seeded data file with weeks of history, Chromium and
// the real window.
export default e2eSuite(import.meta.url, { hookTimeout: 120_000 });
