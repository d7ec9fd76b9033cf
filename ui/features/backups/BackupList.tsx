// The parts of the settings screen's backups row: the folder button, and the
// copies with their dates and counts, each with "Restore".
import { useState } from "react";
import { AnimatePresence } from "motion/react";
import { FolderOpen, RotateCcw } from "lucide-react";
import { Button } from "../../kit/Button";
import { OverlayPortal } from "../../kit/OverlayPortal";
import {
  BACKUPS_EMPTY,
  BACKUPS_LABEL,
  OPEN_FOLDER,
  OPEN_FOLDER_FAILED,
  RESTORE,
  formatBackupCounts,
  formatBackupSize,
  formatBackupTime,
  isRestorable,
  type BackupRecord,
} from "../../model/backups";
import { useAppStore } from "../../store/store";
import { openBackupsFolder } from "./host";
import { RestoreDialog } from "./RestoreDialog";
import { useBackupList } from "./use-backups";
import "./backups.css";

async function openFolderOrSay(): Promise<void> {
  if (!(await openBackupsFolder())) useAppStore.getState().showToast(OPEN_FOLDER_FAILED);
}

/** Shows the backups folder in the file manager. */
export function OpenBackupsFolderButton() {
  return (
    <Button variant="outline" onClick={() => void openFolderOrSay()}>
      <FolderOpen size={15} aria-hidden="true" />
      <span>{OPEN_FOLDER}</span>
    </Button>
  );
}

/** The copies, newest first, each restorable after a confirmation. */
export function BackupList() {
  const { records, refresh } = useBackupList();
  const [chosen, setChosen] = useState<BackupRecord | null>(null);
  return (
    <>
      {records !== null && (
        <ul className="backups-list" aria-label={BACKUPS_LABEL}>
          {records.length === 0 && <li className="backups-empty">{BACKUPS_EMPTY}</li>}
          {records.map((record) => (
            <li key={record.name} className="backups-item" data-backup={record.name}>
              <span className="backups-time">{formatBackupTime(record.time)}</span>
              <span className="backups-counts" data-unreadable={!isRestorable(record) || undefined}>
                {formatBackupCounts(record)}
              </span>
              <span className="backups-size">{formatBackupSize(record.size)}</span>
              <Button
                variant="quiet"
                className="btn-small backups-restore"
                disabled={!isRestorable(record)}
                aria-label={`${RESTORE} ${formatBackupTime(record.time)}`}
                onClick={() => setChosen(record)}
              >
                <RotateCcw size={14} aria-hidden="true" />
                <span>{RESTORE}</span>
              </Button>
            </li>
          ))}
        </ul>
      )}
      <OverlayPortal>
        <AnimatePresence>
          {chosen && (
            <RestoreDialog
              key="restore"
              record={chosen}
              onDone={() => {
                setChosen(null);
                refresh();
              }}
            />
          )}
        </AnimatePresence>
      </OverlayPortal>
    </>
  );
}
