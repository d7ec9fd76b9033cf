// What the what's-new dialog shows and when it opens by itself: the newest
// entry, its changes grouped by type, its release day, and whether the user has
// already closed the dialog on it.
import type { ChangeItem, ChangeLogEntry, ChangeType } from "./change-log";
import { MONTHS_LONG } from "../stats/format";

/** The change types in display order, with their badge labels. */
export const CHANGE_TYPES: readonly { type: ChangeType; label: string }[] = [
  { type: "new", label: "New" },
  { type: "improved", label: "Improved" },
  { type: "fixed", label: "Fixed" },
  { type: "removed", label: "Removed" },
];

/** How long after sign-in (with the document loaded) the dialog waits before opening by itself. */
export const WHATS_NEW_DELAY_MS = 1000;

export function newestEntry(log: readonly ChangeLogEntry[]): ChangeLogEntry | undefined {
  return log[0];
}

export interface ChangeGroup {
  type: ChangeType;
  label: string;
  items: ChangeItem[];
}

/** One group per change type that has items, in display order; items keep the entry's order. */
export function changeGroups(entry: ChangeLogEntry): ChangeGroup[] {
  return CHANGE_TYPES.map(({ type, label }) => ({ type, label, items: entry.changes.filter((change) => change.type === type) })).filter(
    (group) => group.items.length > 0,
  );
}

/** The numbers of a version string such as "Beta - v0.9.7" or "0.9.10"; null when it has none. */
export function versionNumbers(version: string): number[] | null {
  const match = /(\d+(?:\.\d+)*)\s*$/.exec(version);
  return match ? match[1].split(".").map(Number) : null;
}

/** Orders two version strings by their numbers, part by part ("0.9.10" after "0.9.7"); null when either has none. */
export function compareVersions(a: string, b: string): number | null {
  const left = versionNumbers(a);
  const right = versionNumbers(b);
  if (!left || !right) return null;
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const difference = (left[i] ?? 0) - (right[i] ?? 0);
    if (difference !== 0) return Math.sign(difference);
  }
  return 0;
}

/**
 * Whether the dialog should open by itself: there is a newest entry and the
 * user has not closed the dialog on it. A last-seen version newer than the
 * newest entry (a newer build ran on this machine before) counts as seen, so
 * older notes are never presented as news.
 */
export function whatsNewDue(lastSeen: string | null, log: readonly ChangeLogEntry[]): boolean {
  const newest = newestEntry(log);
  if (!newest || lastSeen === newest.version) return false;
  return lastSeen === null || (compareVersions(lastSeen, newest.version) ?? -1) <= 0;
}

/**
 * A date key written as its calendar day, "21 September 2026". The key names a
 * day, not an instant, so it reads the same in every time zone. Empty when the
 * key is not a real day.
 */
export function formatReleaseDate(key: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!match) return "";
  const [year, month, day] = match.slice(1).map(Number);
  // Day 0 of the next month is the last day of this one; UTC keeps the local zone out of it.
  const daysInMonth = new Date(Date.UTC(year, month, 0)).getUTCDate();
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth) return "";
  return `${day} ${MONTHS_LONG[month - 1]} ${year}`;
}
