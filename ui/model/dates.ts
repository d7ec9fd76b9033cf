/**
 * Local date keys: a calendar day in the user's time zone written YYYY-MM-DD.
 * Due days, review days, history days and streak days all use them, and two
 * keys compare in time order as plain strings.
 */

export const DAY_MS = 86_400_000;

const pad2 = (n: number): string => (n < 10 ? `0${n}` : String(n));

/** The local calendar day of an instant (never its UTC date). */
export function localDateKey(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, "0")}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** The key of today. */
export function todayKey(now: Date = new Date()): string {
  return localDateKey(now);
}

/**
 * The key of the calendar day before today. Taken from the local calendar rather
 * than by stepping back 24 hours, which lands two days back during the first
 * hour after a daylight-saving day that had only 23 hours.
 */
export function yesterdayKey(now: Date = new Date()): string {
  return localDateKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 12));
}
