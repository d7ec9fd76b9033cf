// The host's updater: the check, the download with its progress events, and
// the restart into the installed version.
import { invoke, isDesktopWindow, listen, type Unlisten } from "./native";
import { runtimeConfig } from "./runtime-config";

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

const RESTART_POLL_MS = 400;
/** Far longer than a restart takes (well under a second), even on a loaded machine. */
export const RESTART_GIVE_UP_MS = 60_000;

/** The bridge token the served entry document carries, or undefined. */
function servedToken(html: string): string | undefined {
  return /"bridgeToken":"([^"]+)"/.exec(html)?.[1];
}

/**
 * In browser mode the page outlives the host that served it: the restarted
 * host serves at the same address with a new bridge token. Loads the page
 * afresh once it does, and rejects when no new host has answered in time (the
 * new version did not start), so the page does not wait for ever. The window
 * needs nothing: the new process opens its own.
 */
export function reloadWhenRestarted(): Promise<void> {
  const token = runtimeConfig()?.bridgeToken;
  if (isDesktopWindow() || token === undefined) return Promise.resolve();
  const deadline = Date.now() + RESTART_GIVE_UP_MS;
  return new Promise((_, reject) => {
    const poll = async () => {
      try {
        const response = await fetch("/", { cache: "no-store" });
        const served = servedToken(await response.text());
        if (response.ok && served !== undefined && served !== token) return window.location.reload();
      } catch {
        // Not serving yet: the new process is starting.
      }
      if (Date.now() >= deadline) return reject(new Error("Kivora did not start again after installing the update. Start it again to use the new version."));
      setTimeout(() => void poll(), RESTART_POLL_MS);
    };
    setTimeout(() => void poll(), RESTART_POLL_MS);
  });
}
