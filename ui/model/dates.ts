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

/**
 * Local noon of the calendar day `days` after the day of `date` (before it when
 * negative). Stepping by calendar fields keeps 23- and 25-hour days whole, and
 * noon stays clear of the hour a daylight-saving change skips or repeats.
 */
export function addLocalDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days, 12);
}

/** The instant of local midnight at the start of the day of `date`. */
export function startOfLocalDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

const KEY_FORM = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Local noon of the day a key names, or null when it is not a real YYYY-MM-DD day. */
export function dateOfKey(key: unknown): Date | null {
  if (typeof key !== "string") return null;
  const match = KEY_FORM.exec(key);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const date = new Date(year, month, day, 12);
  // 2024-02-30 would roll over into March.
  if (date.getFullYear() !== year || date.getMonth() !== month || date.getDate() !== day) return null;
  return date;
}

/** Calendar days from the day of `from` to the day of `to`: 1 for tomorrow, −1 for yesterday. */
export function calendarDaysBetween(from: Date, to: Date): number {
  // UTC has no daylight saving, so the calendar dates' distance there is whole days.
  const fromDay = Date.UTC(from.getFullYear(), from.getMonth(), from.getDate());
  const toDay = Date.UTC(to.getFullYear(), to.getMonth(), to.getDate());
  return Math.round((toDay - fromDay) / DAY_MS);
}
