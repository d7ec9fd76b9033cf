import { e2eSuite } from "../harness/suite-config";

// Drives the official account client against a real kivora-services process.
export default e2eSuite(import.meta.url, { testTimeout: 30_000, hookTimeout: 30_000 });
