import { e2eSuite } from "../harness/suite-config";

// Decks and cards end to end: `kivora --serve` with its embedded services, a
// seeded data file in a temporary data folder, Chromium and the real window.
export default e2eSuite(import.meta.url);
