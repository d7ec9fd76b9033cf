// How long ago a deck was last studied, as the decks screen words it.
import type { Deck } from "../types";

const HOUR_MS = 3_600_000;

/** "just now", "3h ago", "yesterday", "4d ago", or "" when never studied. */
export function relativeStudyLabel(lastStudied: Deck["lastStudied"], now: number = Date.now()): string {
  if (lastStudied === null || lastStudied === undefined || lastStudied === "") return "";
  const at = Number(lastStudied);
  if (!Number.isFinite(at)) return "";
  const hours = Math.floor((now - at) / HOUR_MS);
  if (hours < 1) return "just now";
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  return days === 1 ? "yesterday" : `${days}d ago`;
}
