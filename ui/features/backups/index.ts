// The automatic backups: the recovery screen shown when the data file cannot
// be opened at start, and the parts of the settings screen's backups row.
import type { Destination } from "../../kit/destinations";
import { RecoveryScreen } from "./RecoveryScreen";

export const recoveryDestination: Destination = {
  screen: "screen-recovery",
  component: RecoveryScreen,
  needsUser: false,
  withRail: false,
  // No key leads away before the user has chosen what to do with the data file.
  holdsKeys: true,
};

export { BackupList, OpenBackupsFolderButton } from "./BackupList";
export { RecoveryScreen };
