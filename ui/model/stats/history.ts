// Reading the day-by-day history: how many reviews a day holds, its answers
// graded, and which keys name real days up to today.
import { dateOfKey, todayKey } from "../dates";
import type { Stats } from "../types";

type Entry = unknown;

const nonNegative = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0);

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** The reviews a day holds: an entry's `cardsReviewed`, an older file's plain number, else 0. */
export function dayCount(entry: Entry): number {
  if (typeof entry === "number") return nonNegative(entry);
  return isObject(entry) ? nonNegative(entry.cardsReviewed) : 0;
}

/** The day's right answers out of those graded; a plain number carries neither. */
export function dayAnswers(entry: Entry): { correct: number; total: number } {
  if (!isObject(entry)) return { correct: 0, total: 0 };
  return { correct: nonNegative(entry.correctCount), total: nonNegative(entry.totalCount) };
}

/** The history map, or an empty one when it is missing or malformed. */
export function historyOf(stats: Partial<Stats> | null | undefined): Record<string, Entry> {
  const history: unknown = stats?.dailyHistory;
  return isObject(history) ? history : {};
}

/**
 * The history's entries whose keys are real days not after today, in key
 * order. Malformed keys and days still to come (a clock set back) are left out,
 * since they belong to no range that ends today.
 */
export function pastHistory(history: Record<string, Entry>, now: Date): [string, Entry][] {
  const today = todayKey(now);
  return Object.entries(history)
    .filter(([key]) => key <= today && dateOfKey(key) !== null)
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

