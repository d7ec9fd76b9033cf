// The update offer as the application root holds it: checked once the document
// is loaded, opened once its owner no longer holds it back (a dialog that opens
// later lies above it), and gone for this run once dismissed.
import { useEffect, useState } from "react";
import { AnimatePresence } from "motion/react";
import type { UpdateRecord } from "../../model/updates";
import { isNativeHost } from "../../platform/native";
import { checkUpdate } from "../../platform/updater";
import { useAppStore } from "../../store/store";
import { followUpdateCheck } from "./follow-update-check";
import { UpdateDialog } from "./UpdateDialog";
import { useUpdateInstall } from "./use-update-install";

export interface UpdateHostProps {
  /** While set, a found update waits to be shown; once shown it stays. */
  held: boolean;
}

export function UpdateHost({ held }: UpdateHostProps) {
  const [record, setRecord] = useState<UpdateRecord | null>(null);
  const [shown, setShown] = useState(false);
  useEffect(() => followUpdateCheck(useAppStore, { insideHost: isNativeHost, check: checkUpdate, found: setRecord }), []);
  useEffect(() => {
    if (record && !held) setShown(true);
  }, [record, held]);

  return (
    <AnimatePresence>{record && shown && <OpenUpdate key="update" record={record} onDismiss={() => setRecord(null)} />}</AnimatePresence>
  );
}

function OpenUpdate({ record, onDismiss }: { record: UpdateRecord; onDismiss(): void }) {
  const [state, install] = useUpdateInstall();
  return <UpdateDialog record={record} state={state} onInstall={install} onDismiss={onDismiss} />;
}
