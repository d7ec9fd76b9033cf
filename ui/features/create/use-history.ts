// The signed-in account's generation history while the create screen is open:
// read on opening and on every change of account, read again on request, and
// pruned one row at a time.
import { useCallback, useEffect, useRef, useState } from "react";
import { deleteGeneration, listGenerations } from "../account";
import { withoutRow, type GenerationRow } from "../../model/generation";

export interface GenerationHistory {
  /** The rows, newest first; null until a read succeeded (and without a user). */
  rows: GenerationRow[] | null;
  /** Reads the history again; a failure leaves it as it was. */
  reread(): void;
  /** Deletes one row; false when the service refused or removed nothing. */
  remove(id: string): Promise<boolean>;
}

export function useGenerationHistory(userId: string | null): GenerationHistory {
  const [rows, setRows] = useState<GenerationRow[] | null>(null);
  // Bumped when the account changes and when the screen is left: a read that
  // started under an older value completes into nothing.
  const epoch = useRef(0);
  const user = useRef(userId);
  user.current = userId;

  const read = useCallback(() => {
    const owner = user.current;
    if (!owner) return;
    const startedIn = epoch.current;
    listGenerations(owner).then(
      (found) => {
        if (epoch.current === startedIn) setRows(found);
      },
      (error: unknown) => console.warn("[create] history not read:", error),
    );
  }, []);

  useEffect(() => {
    epoch.current++;
    setRows(null);
    read();
    return () => {
      epoch.current++;
    };
  }, [userId, read]);

  const remove = useCallback(async (id: string) => {
    try {
      const removed = await deleteGeneration(id);
      if (removed.length === 0) return false;
      setRows((current) => (current ? withoutRow(current, id) : current));
      return true;
    } catch (error) {
      console.warn("[create] generation not deleted:", error);
      return false;
    }
  }, []);

  return { rows, reread: read, remove };
}
