import { e2eSuite } from "../harness/suite-config";

// Updates end to end: `kivora --serve` from a copy of the build, a release host
// on loopback with a key made at test time, and Chromium.
export default e2eSuite(import.meta.url);
