// Initials shown in an avatar when no picture is set.

/** The two-character initials of the rail and the command palette: the display
 *  name, else the e-mail's local part, else "you", upper-cased. */
export function railInitials(displayName: string, email: string | null | undefined): string {
  const localPart = (email ?? "").split("@")[0] ?? "";
  const source = displayName || localPart || "you";
  return Array.from(source).slice(0, 2).join("").toUpperCase();
}

/** The initials of the profile screen: letters A-Z only, taken from the name
 *  (the one being edited while editing) or else the e-mail; "?" when none are left. */
export function profileInitials(name: string, email: string | null | undefined): string {
  const source = name || email || "";
  const letters = source.replace(/[^A-Za-z]/g, "").slice(0, 2).toUpperCase();
  return letters || "?";
}

/** The name shown for the account: the account's first name, else the one last
 *  known on this machine, else empty. */
export function displayNameOf(
  user: { user_metadata?: Record<string, unknown> | null } | null | undefined,
  storedFirstName: string | null | undefined,
): string {
  const fromAccount = user?.user_metadata?.first_name;
  if (typeof fromAccount === "string" && fromAccount) return fromAccount;
  return storedFirstName ?? "";
}
