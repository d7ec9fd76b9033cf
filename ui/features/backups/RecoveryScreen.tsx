// Shown at start when the data file cannot be read or parsed: says so, offers
// the newest backup that can be restored, or a fresh start with the damaged
// file moved aside. Nothing is saved until the user has chosen.
import { useState } from "react";
import { FileWarning, FolderOpen, RotateCcw } from "lucide-react";
import { Button, LinkButton } from "../../kit/Button";
import { Spinner } from "../../kit/Spinner";
import {
  OPEN_FOLDER,
  RECOVERY_LOADING,
  RECOVERY_NEWEST,
  RECOVERY_NO_BACKUP,
  RECOVERY_RESTORE,
  RECOVERY_START_EMPTY,
  RECOVERY_START_EMPTY_FAILED,
  RECOVERY_TEXT,
  RECOVERY_TITLE,
  RESTORE_FAILED,
  RESTORED,
  formatBackupCounts,
  formatBackupTime,
  newestRestorable,
} from "../../model/backups";
import { useAppStore } from "../../store/store";
import { openBackupsFolder } from "./host";
import { useBackupList } from "./use-backups";
import "./backups.css";

type Choice = "restore" | "empty";

/** Where the user goes once the document is back. */
function carryOn() {
  const store = useAppStore.getState();
  store.navigateTo(store.currentUser ? "screen-home" : "screen-auth");
}

export function RecoveryScreen() {
  const problem = useAppStore((s) => s.dataFileProblem);
  const { records } = useBackupList();
  const [busy, setBusy] = useState<Choice | null>(null);
  const newest = records ? newestRestorable(records) : undefined;

  const choose = async (choice: Choice) => {
    setBusy(choice);
    const store = useAppStore.getState();
    const outcome = choice === "restore" && newest ? await store.restoreBackup(newest.name) : await store.startWithEmptyData();
    setBusy(null);
    if (!outcome.ok) {
      console.warn("[backups] recovery failed:", outcome.error);
      store.showToast(choice === "restore" ? RESTORE_FAILED : RECOVERY_START_EMPTY_FAILED);
      return;
    }
    if (choice === "restore") store.showToast(RESTORED);
    carryOn();
  };

  return (
    <div className="recovery" role="alert" aria-labelledby="recovery-title">
      <div className="recovery-panel">
        <span className="recovery-icon" aria-hidden="true">
          <FileWarning size={26} strokeWidth={1.8} />
        </span>
        <h1 id="recovery-title" className="recovery-title">
          {RECOVERY_TITLE}
        </h1>
        <p className="recovery-text">{RECOVERY_TEXT}</p>
        {problem && <p className="recovery-reason">{problem}</p>}

        {records === null ? (
          <div className="recovery-backup recovery-backup-loading">
            <Spinner size={15} /> <span>{RECOVERY_LOADING}</span>
          </div>
        ) : newest ? (
          <div className="recovery-backup" data-backup={newest.name}>
            <div className="recovery-backup-label">{RECOVERY_NEWEST}</div>
            <div className="recovery-backup-time">{formatBackupTime(newest.time)}</div>
            <div className="recovery-backup-counts">{formatBackupCounts(newest)}</div>
          </div>
        ) : (
          <div className="recovery-backup recovery-backup-none">{RECOVERY_NO_BACKUP}</div>
        )}

        <div className="recovery-actions">
          {newest && (
            <Button variant="primary" size="lg" wide disabled={busy !== null} onClick={() => void choose("restore")}>
              {busy === "restore" ? <Spinner size={15} /> : <RotateCcw size={16} aria-hidden="true" />}
              <span>{RECOVERY_RESTORE}</span>
            </Button>
          )}
          <Button
            variant={newest ? "outline" : "primary"}
            size="lg"
            wide
            disabled={busy !== null || records === null}
            onClick={() => void choose("empty")}
          >
            {busy === "empty" && <Spinner size={15} />}
            <span>{RECOVERY_START_EMPTY}</span>
          </Button>
        </div>
        <LinkButton className="recovery-folder" onClick={() => void openBackupsFolder()}>
          <FolderOpen size={14} aria-hidden="true" />
          <span>{OPEN_FOLDER}</span>
        </LinkButton>
      </div>
    </div>
  );
}
