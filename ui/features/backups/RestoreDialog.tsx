// Asks before a backup replaces the document, and restores it.
import { useState } from "react";
import { ConfirmDialog } from "../../kit/ConfirmDialog";
import {
  RESTORE,
  RESTORE_FAILED,
  RESTORE_TITLE,
  RESTORED,
  RESTORING,
  formatBackupCounts,
  formatBackupTime,
  restoreMessage,
  type BackupRecord,
} from "../../model/backups";
import { useAppStore } from "../../store/store";

export function RestoreDialog({ record, onDone }: { record: BackupRecord; onDone(restored: boolean): void }) {
  const [busy, setBusy] = useState(false);
  const restore = async () => {
    setBusy(true);
    const store = useAppStore.getState();
    const outcome = await store.restoreBackup(record.name);
    if (!outcome.ok) console.warn("[backups] restore failed:", outcome.error);
    store.showToast(outcome.ok ? RESTORED : RESTORE_FAILED);
    setBusy(false);
    onDone(outcome.ok);
  };
  return (
    <ConfirmDialog
      title={RESTORE_TITLE}
      message={restoreMessage(formatBackupTime(record.time), formatBackupCounts(record))}
      confirmLabel={RESTORE}
      danger={false}
      busy={busy}
      busyLabel={RESTORING}
      onConfirm={() => void restore()}
      onCancel={() => onDone(false)}
    />
  );
}
