// Initials shown by the rail's avatar and the palette's profile entry when no
// picture is set: two characters of the display name, else of the e-mail's
// local part, else of "you", upper-cased.

export function avatarInitials(displayName: string | null | undefined, email: string | null | undefined): string {
  const name = (displayName ?? "").trim();
  if (name !== "") return name.slice(0, 2).toUpperCase();
  const local = (email ?? "").split("@")[0]?.trim() ?? "";
  if (local !== "") return local.slice(0, 2).toUpperCase();
  return "YO";
}

/** The display name: the account's first name, else the one remembered on this machine. */
export function displayNameOf(
  user: { user_metadata?: Record<string, unknown> | null } | null | undefined,
  rememberedFirstName: string | null,
): string {
  const fromAccount = user?.user_metadata?.first_name;
  if (typeof fromAccount === "string" && fromAccount.trim() !== "") return fromAccount;
  return rememberedFirstName ?? "";
}
