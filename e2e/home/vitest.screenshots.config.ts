import { e2eScreenshots } from "../harness/suite-config";

// The dashboard's and the statistics' screenshots (a script, not a test): see screenshots.ts.
export default e2eScreenshots(import.meta.url, { testTimeout: 900_000 });
