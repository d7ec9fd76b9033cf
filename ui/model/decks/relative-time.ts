// How long ago a deck was last studied, as the deck lists word it.

const HOUR_MS = 3_600_000;
const DIGITS = /^\s*\d+\s*$/;

/**
 * Epoch ms of a deck's `lastStudied`: a string of digits as the file holds it,
 * or a plain number; null for anything else (unset, blank, "abc", true), which
 * a bare numeric conversion would read as 1970 or as NaN.
 */
export function readLastStudied(lastStudied: unknown): number | null {
  if (typeof lastStudied === "number") return Number.isFinite(lastStudied) ? lastStudied : null;
  if (typeof lastStudied === "string" && DIGITS.test(lastStudied)) return Number(lastStudied);
  return null;
}

/** "just now", "3h ago", "yesterday", "4d ago", or "" when never studied or unreadable. */
export function relativeStudyLabel(lastStudied: unknown, now: number = Date.now()): string {
  const at = readLastStudied(lastStudied);
  if (at === null) return "";
  const hours = Math.floor((now - at) / HOUR_MS);
  if (hours < 1) return "just now";
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  return days === 1 ? "yesterday" : `${days}d ago`;
}
