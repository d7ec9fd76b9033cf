// The list of automatic copies, fetched when shown and again on request.
import { useCallback, useEffect, useState } from "react";
import type { BackupRecord } from "../../model/backups";
import { listBackups } from "./host";

export interface BackupList {
  /** Null until the first answer. */
  records: BackupRecord[] | null;
  refresh(): void;
}

export function useBackupList(): BackupList {
  const [records, setRecords] = useState<BackupRecord[] | null>(null);
  const [generation, setGeneration] = useState(0);
  useEffect(() => {
    let current = true;
    void listBackups().then((list) => {
      if (current) setRecords(list);
    });
    return () => {
      current = false;
    };
  }, [generation]);
  const refresh = useCallback(() => setGeneration((n) => n + 1), []);
  return { records, refresh };
}
