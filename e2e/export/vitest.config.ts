import { e2eSuite } from "../harness/suite-config";

// Export end to end: `kivora --serve` with its embedded services, a seeded data
// file in a temporary data folder, Chromium and the real window; the files come
// back through Chromium's download event or the window's downloads folder.
export default e2eSuite(import.meta.url);
