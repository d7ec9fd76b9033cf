// The host's updater: the check, the download with its progress events, and
// the restart into the installed version.
import { invoke, listen, type Unlisten } from "./native";

/** The check's reply as the host sends it: the update record, null, or `{error}`. */
export function checkUpdate(): Promise<unknown> {
  return invoke<unknown>("check_update");
}

/** Throws the host's `{error}` as an Error, and an answer other than `true` as one without a message. */
function expectDone(reply: unknown): void {
  if (reply === true) return;
  const message = typeof reply === "object" && reply !== null ? (reply as { error?: unknown }).error : undefined;
  throw new Error(typeof message === "string" ? message : "");
}

/** Downloads, verifies and installs the update the last check offered; throws when any step fails. */
export async function downloadAndInstallUpdate(): Promise<void> {
  expectDone(await invoke<unknown>("download_and_install_update"));
}

/** Restarts the application once pending writes are done; throws when it cannot. */
export async function restartApp(): Promise<void> {
  expectDone(await invoke<unknown>("restart_app"));
}

/** Follows the download's progress messages, as sent (`{event, data}`). */
export function onUpdaterProgress(handler: (payload: unknown) => void): Unlisten {
  return listen("updater-progress", handler);
}
