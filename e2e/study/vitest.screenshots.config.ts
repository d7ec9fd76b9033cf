import { e2eScreenshots } from "../harness/suite-config";

// The study screens' screenshots in the window (a script, not a test): see screenshots.ts.
export default e2eScreenshots(import.meta.url);
