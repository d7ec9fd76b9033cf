// When the what's-new dialog opens by itself: a fixed delay after the document
// is loaded with a user signed in, unless the newest notes were already closed.
// A change of either condition drops a pending wait and considers again.
import { WHATS_NEW_DELAY_MS, whatsNewDue, type ChangeLogEntry } from "../../model/whats-new";
import type { AppStoreHook } from "../../store/store";

export interface WhatsNewTrigger {
  log: readonly ChangeLogEntry[];
  /** The version the dialog was last closed on, read when the conditions hold. */
  lastSeen(): string | null;
  open(): void;
  /** Told when a wait for the dialog starts (true) and when it ends, by opening or by being dropped (false). */
  waiting?(isWaiting: boolean): void;
  delayMs?: number;
}

/** Follows `store` until the returned function is called. */
export function followWhatsNew(store: AppStoreHook, trigger: WhatsNewTrigger): () => void {
  let wait: ReturnType<typeof setTimeout> | undefined;
  const drop = () => {
    if (wait === undefined) return;
    clearTimeout(wait);
    wait = undefined;
    trigger.waiting?.(false);
  };
  const consider = () => {
    drop();
    const { isDataLoaded, currentUser } = store.getState();
    if (!isDataLoaded || !currentUser || !whatsNewDue(trigger.lastSeen(), trigger.log)) return;
    wait = setTimeout(() => {
      wait = undefined;
      trigger.open();
      trigger.waiting?.(false);
    }, trigger.delayMs ?? WHATS_NEW_DELAY_MS);
    trigger.waiting?.(true);
  };
  consider();
  const stop = store.subscribe((state, previous) => {
    // The user's id, not the record: a refreshed session is the same user.
    if (state.isDataLoaded !== previous.isDataLoaded || state.currentUser?.id !== previous.currentUser?.id) consider();
  });
  return () => {
    stop();
    drop();
  };
}
