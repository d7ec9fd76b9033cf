// Guarded access to the web view's local storage: a storage that is missing
// or throws (private mode, quota, no window) reads as empty and ignores writes.

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function readLocal(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores `value`; returns false when the storage refused it. */
export function writeLocal(key: string, value: string): boolean {
  try {
    const target = storage();
    if (!target) return false;
    target.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeLocal(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // Nothing to do: the key cannot be read back either.
  }
}

/** Local storage keys the interface uses outside the data file. */
export const LOCAL_KEYS = {
  theme: "kivora-theme",
  profilePic: "kivora-profile-pic",
  firstName: "kivora-first-name",
  auth: "kivora-auth",
  sessionResume: "kivora-session-resume",
  sessionTimer: "kivora-session-timer",
  lastSeenVersion: "kivora-last-seen-version",
} as const;
