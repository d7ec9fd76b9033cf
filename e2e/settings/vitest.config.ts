import { e2eSuite } from "../harness/suite-config";

// The settings screen and the daily reminder end to end: `kivora --serve` with
// its embedded services, a seeded data file, Chromium and the real window.
export default e2eSuite(import.meta.url);
