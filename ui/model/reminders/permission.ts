// Whether notifications may be shown: a decided permission of the web view
// stands; an undecided one asks the host, then the user.

/** The web view's notification permission: "default", "granted" or "denied". */
export type PermissionState = string;

/** The platform's permission operations. */
export interface PermissionAccess {
  /** The web view's current permission. */
  current(): PermissionState;
  /** The host's own permission query, asked while the web view's is "default". */
  queryHost(): Promise<boolean>;
  /** Asks the user; resolves to the new permission. */
  request(): Promise<PermissionState>;
}

/** True when notifications are granted, asking for them when they are not; any failure counts as refused. */
export async function ensureNotificationPermission(access: PermissionAccess): Promise<boolean> {
  try {
    const current = access.current();
    const granted = current !== "default" ? current === "granted" : (await access.queryHost()) === true;
    if (granted) return true;
    return (await access.request()) === "granted";
  } catch {
    return false;
  }
}
