// The what's-new dialog as the application root opens it by itself.
import { useEffect, useState } from "react";
import { AnimatePresence } from "motion/react";
import { CHANGE_LOG } from "../../model/whats-new";
import { LOCAL_KEYS, readLocal } from "../../platform/local-storage";
import { useAppStore } from "../../store/store";
import { followWhatsNew } from "./follow-whats-new";
import { WhatsNewDialog } from "./WhatsNewDialog";

export interface WhatsNewHostProps {
  /** Told whether the dialog is open or about to open, whenever that changes. */
  onOpenChange?(openOrDue: boolean): void;
}

export function WhatsNewHost({ onOpenChange }: WhatsNewHostProps) {
  const [open, setOpen] = useState(false);
  const [waiting, setWaiting] = useState(false);
  useEffect(() => onOpenChange?.(open || waiting), [open, waiting, onOpenChange]);
  useEffect(
    () =>
      followWhatsNew(useAppStore, {
        log: CHANGE_LOG,
        lastSeen: () => readLocal(LOCAL_KEYS.lastSeenVersion),
        open: () => setOpen(true),
        waiting: setWaiting,
      }),
    [],
  );
  return <AnimatePresence>{open && <WhatsNewDialog key="whats-new" onClose={() => setOpen(false)} />}</AnimatePresence>;
}
