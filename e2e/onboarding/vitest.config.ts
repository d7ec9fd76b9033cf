import { e2eSuite } from "../harness/suite-config";

// Onboarding and what's-new end to end: `kivora --serve` with its embedded
// services, Chromium and the real window. Both run west of UTC, where a release
// day read as a UTC instant would show as the day before.
export default e2eSuite(import.meta.url, { env: { TZ: "America/Los_Angeles" } });
