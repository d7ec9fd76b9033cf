import { e2eSuite } from "../harness/suite-config";

// Card generation end to end: `kivora --serve` with its embedded services and
// their offline generator, a temporary data folder, Chromium and the real window.
export default e2eSuite(import.meta.url);
