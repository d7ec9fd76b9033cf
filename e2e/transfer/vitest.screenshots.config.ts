import { e2eScreenshots } from "../harness/suite-config";

// The import screen's screenshots (a script, not a test): see screenshots.ts.
export default e2eScreenshots(import.meta.url);
