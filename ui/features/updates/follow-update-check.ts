// The update check: once per run, when the document has first been loaded,
// and only inside the native host. A failed check is logged and shows nothing.
import { readCheckReply, UPDATE_TEXTS, type UpdateRecord } from "../../model/updates";
import type { AppStoreHook } from "../../store/store";

export interface UpdateCheck {
  /** Whether the page runs inside the native host (window or browser-mode bridge). */
  insideHost(): boolean;
  /** The host's reply to the check. */
  check(): Promise<unknown>;
  found(record: UpdateRecord): void;
}

/** Waits for the loaded document, then checks once; the returned function stops waiting and drops a late answer. */
export function followUpdateCheck(store: AppStoreHook, check: UpdateCheck): () => void {
  let stopped = false;
  let stopFollowing: (() => void) | undefined;
  // A warning, not an error: a build without an update key or a machine offline is not broken.
  const log = (message: string, error: unknown) => console.warn(message, error);

  const run = async () => {
    stopFollowing?.();
    if (!check.insideHost()) return;
    let reply: unknown;
    try {
      reply = await check.check();
    } catch (error) {
      if (!stopped) log(UPDATE_TEXTS.checkFailed, error);
      return;
    }
    if (stopped) return;
    const outcome = readCheckReply(reply);
    if (outcome.kind === "failed") log(UPDATE_TEXTS.checkFailed, outcome.message);
    else if (outcome.kind === "update") check.found(outcome.record);
  };

  if (store.getState().isDataLoaded) void run();
  else
    stopFollowing = store.subscribe((state) => {
      if (state.isDataLoaded) void run();
    });
  return () => {
    stopped = true;
    stopFollowing?.();
  };
}
