// Account service errors shown to the user as fixed messages.

export const CONNECT_FAILED = "Could not connect. Check your internet connection.";
export const TIMED_OUT = "Connection timed out. Please check your internet and try again.";
export const GOOGLE_FAILED = "Google sign in failed. Please try again.";

const KNOWN: ReadonlyArray<readonly [string, string]> = [
  ["Invalid login credentials", "Wrong email or password."],
  ["Email not confirmed", "Check your email to confirm your account."],
  ["User already registered", "An account with this email already exists."],
];

/** The message a sign-in or sign-up form shows for a service error. */
export function authErrorMessage(error: { message?: unknown } | null | undefined): string {
  if (!error) return "Something went wrong. Please try again.";
  const text = typeof error.message === "string" ? error.message : "";
  for (const [needle, shown] of KNOWN) if (text.includes(needle)) return shown;
  return CONNECT_FAILED;
}
