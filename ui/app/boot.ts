// The start of the interface: restore the account session, load the data
// file, then show the home dashboard to a signed-in user and the sign-in
// screen to everyone else. A data file that cannot be read or parsed leads to
// the recovery screen; any other failure lands on the sign-in screen.
import { storedSessionUser } from "../features/account";
import type { ScreenId } from "../model/types";
import { useAppStore, type AppStoreHook, type UserLike } from "../store/store";

export interface BootOptions {
  store?: AppStoreHook;
  /** The user of the stored session, or null; defaults to asking the account service. */
  storedUser?: () => Promise<UserLike | null>;
}

const runs = new WeakMap<AppStoreHook, Promise<ScreenId>>();

/**
 * Runs the boot sequence once per store and resolves with the screen it
 * showed. Calling it again returns the first run's outcome.
 */
export function boot(options: BootOptions = {}): Promise<ScreenId> {
  const store = options.store ?? useAppStore;
  let run = runs.get(store);
  if (!run) {
    run = runBoot(store, options.storedUser ?? storedSessionUser);
    runs.set(store, run);
  }
  return run;
}

/** Marks a step of the start on the page's performance timeline, where the start-up benchmark reads it. */
function mark(step: string): void {
  globalThis.performance?.mark?.(`boot:${step}`);
}

async function runBoot(store: AppStoreHook, storedUser: () => Promise<UserLike | null>): Promise<ScreenId> {
  const { setUser, loadData, navigateTo } = store.getState();
  let screen: ScreenId;
  mark("start");
  try {
    const user = await storedUser();
    mark("session");
    if (user) setUser(user);
    await loadData();
    mark("data");
    screen = user ? "screen-home" : "screen-auth";
  } catch (error) {
    console.error("[boot] Initialisation failed", error);
    screen = store.getState().dataFileProblem !== null ? "screen-recovery" : "screen-auth";
  }
  navigateTo(screen);
  mark("screen");
  return screen;
}
