import { e2eSuite } from "../harness/suite-config";

// Import and export end to end: `kivora --serve` with its embedded services,
// files chosen through KIVORA_PICK_FILE, Chromium and the real window.
export default e2eSuite(import.meta.url, { hookTimeout: 90_000 });
