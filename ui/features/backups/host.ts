// The backup commands of the host, guarded so that a failure never stops the interface.
import { readBackupList, type BackupRecord } from "../../model/backups";
import { invoke } from "../../platform/native";

/** The automatic copies, newest first; empty when the host cannot list them. */
export async function listBackups(): Promise<BackupRecord[]> {
  try {
    return readBackupList(await invoke<unknown>("list_backups"));
  } catch (error) {
    console.warn("[backups] list failed:", error);
    return [];
  }
}

/** Shows the backups folder in the file manager; false when the host could not. */
export async function openBackupsFolder(): Promise<boolean> {
  try {
    return (await invoke<unknown>("open_backups_folder")) === true;
  } catch {
    return false;
  }
}
