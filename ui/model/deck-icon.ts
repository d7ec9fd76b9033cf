// How a deck's icon is drawn: which icon, and in which tint.

export interface IconTint {
  /** CSS colour of the icon itself. */
  foreground: string;
  /** CSS colour of the tile behind it. */
  background: string;
}

const ICON_NAME = /^[a-z-]+$/;

/**
 * True when `emoji` names an icon of the icon set; otherwise it is an older
 * deck's literal emoji text and is printed as it stands.
 */
export function isIconName(emoji: string | null | undefined): emoji is string {
  return typeof emoji === "string" && ICON_NAME.test(emoji);
}

export function iconTint(iconColor: string | null | undefined): IconTint {
  const colour = typeof iconColor === "string" ? iconColor.trim().toLowerCase() : "";
  if (colour === "") return { foreground: "var(--accent)", background: "var(--accent-soft)" };
  if (colour === "#ffffff" || colour === "#fff") {
    return {
      foreground: colour,
      background: "var(--white-icon-bg-dark, color-mix(in srgb, #d4d4d4 12%, transparent))",
    };
  }
  return { foreground: colour, background: `color-mix(in srgb, ${colour} 12%, transparent)` };
}
