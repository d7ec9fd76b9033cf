import { e2eSuite } from "../harness/suite-config";

export default e2eSuite(import.meta.url, { include: ["**/*.test.ts"], testTimeout: 120_000 });
