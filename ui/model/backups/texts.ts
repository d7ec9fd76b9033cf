// Texts of the settings screen's backups row and of the recovery screen.

export const BACKUPS_LABEL = "Backups";
export const BACKUPS_HINT =
  "Copies of your data, taken while you work: the newest ten, one a day for a week and one a week for two months.";
export const BACKUPS_EMPTY = "No backups yet. The first copy is taken as soon as you have data.";
export const OPEN_FOLDER = "Open folder";
export const OPEN_FOLDER_FAILED = "The backups folder could not be opened";
export const RESTORE = "Restore";
export const RESTORE_TITLE = "Restore this backup?";
export const RESTORING = "Restoring...";
export const RESTORED = "Backup restored";
export const RESTORE_FAILED = "The backup could not be restored";

/** The confirmation's message for the copy taken at `when` holding `counts`. */
export const restoreMessage = (when: string, counts: string): string =>
  `Your decks, cards and progress will be replaced by the copy from ${when} (${counts}). What you have now is backed up first, so you can come back to it.`;

export const RECOVERY_TITLE = "Your data could not be opened";
export const RECOVERY_TEXT =
  "The data file is damaged or cannot be read. Kivora has not changed it: the file is kept aside as it is, whatever you choose.";
export const RECOVERY_NEWEST = "Newest backup";
export const RECOVERY_RESTORE = "Restore this backup";
export const RECOVERY_NO_BACKUP = "There is no backup to restore.";
export const RECOVERY_START_EMPTY = "Start with empty data";
export const RECOVERY_START_EMPTY_FAILED = "The damaged file could not be moved aside";
export const RECOVERY_LOADING = "Looking for backups...";
