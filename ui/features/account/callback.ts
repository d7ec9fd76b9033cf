// Reading the addresses that come back through the kivora:// deep link.

export const CALLBACK_ADDRESS = "kivora://auth/callback";

export type CallbackAction =
  /** An authorisation code to exchange for a session (PKCE). */
  | { kind: "code"; code: string }
  /** Session tokens in the fragment (implicit form), possibly a password recovery. */
  | { kind: "tokens"; accessToken: string; refreshToken: string; recovery: boolean }
  /** A callback that carries neither; for a recovery it means the link is unusable. */
  | { kind: "invalid"; recovery: boolean }
  /** Another kivora:// address naming a recovery or magic link: use the stored session. */
  | { kind: "stored-session"; recovery: boolean }
  | { kind: "ignore" };

function params(text: string): URLSearchParams {
  return new URLSearchParams(text);
}

function codeOf(address: string): string | null {
  const match = /[?&]code=([^&#]*)/.exec(address);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]!);
  } catch {
    return null;
  }
}

export function parseCallback(address: string): CallbackAction {
  if (!address) return { kind: "ignore" };
  if (!address.startsWith(CALLBACK_ADDRESS)) {
    if (address.includes("type=recovery")) return { kind: "stored-session", recovery: true };
    if (address.includes("type=magiclink")) return { kind: "stored-session", recovery: false };
    return { kind: "ignore" };
  }
  const code = codeOf(address);
  if (code) return { kind: "code", code };

  const hashAt = address.indexOf("#");
  const beforeHash = hashAt < 0 ? address : address.slice(0, hashAt);
  const fragment = params(hashAt < 0 ? "" : address.slice(hashAt + 1));
  const queryAt = beforeHash.indexOf("?");
  const query = params(queryAt < 0 ? "" : beforeHash.slice(queryAt + 1));
  const type = fragment.get("type") ?? query.get("type");
  const recovery = type === "recovery";
  const accessToken = fragment.get("access_token");
  const refreshToken = fragment.get("refresh_token");
  if (accessToken && refreshToken) return { kind: "tokens", accessToken, refreshToken, recovery };
  return { kind: "invalid", recovery };
}

interface SignInTimes {
  created_at?: string | null;
  last_sign_in_at?: string | null;
}

/** A browser sign-in created the account when it has never signed in before this one. */
export function isNewAccount(user: SignInTimes): boolean {
  return !user.last_sign_in_at || user.created_at === user.last_sign_in_at;
}

/** The first word of the name a Google account brings along. */
export function firstNameFromProvider(metadata: Record<string, unknown> | null | undefined): string {
  const pick = (value: unknown) => (typeof value === "string" ? value : "");
  const full = pick(metadata?.full_name) || pick(metadata?.name);
  return full.trim().split(/\s+/)[0] ?? "";
}
