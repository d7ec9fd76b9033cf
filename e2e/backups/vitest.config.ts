import { e2eSuite } from "../harness/suite-config";

// The automatic backups end to end: `kivora --serve` and the real window over a
// prepared data folder, the Settings row, restoring, and recovering a damaged
// data file through the interface.
export default e2eSuite(import.meta.url);
