// The statistics screen's date range: where it starts, which decks and history
// days fall in it, and the totals over those days.
import { addLocalDays, localDateKey, startOfLocalDay } from "../dates";
import { readLastStudied } from "../decks/relative-time";
import type { Deck, Settings, StatsRange } from "../types";
import { dayAnswers, dayCount, pastHistory } from "./history";

/** The stored values of `statsRange`. */
export const STATS_RANGES: readonly StatsRange[] = ["7d", "30d", "1y", "all"];
/** The range used while `statsRange` is unset. */
export const DEFAULT_STATS_RANGE: StatsRange = "30d";

/** The range control's options, in order. */
export const RANGE_OPTIONS: readonly { value: StatsRange; label: string }[] = [
  { value: "7d", label: "7 days" },
  { value: "30d", label: "30 days" },
  { value: "1y", label: "1 year" },
  { value: "all", label: "All" },
];

/** The range control's group label. */
export const RANGE_CONTROL_LABEL = "Date range";

const RANGE_DAYS: Record<Exclude<StatsRange, "all">, number> = { "7d": 7, "30d": 30, "1y": 365 };

/** The stored `statsRange`, or "30d" when it is missing or unknown. */
export function statsRangeOf(settings: Partial<Settings> | null | undefined): StatsRange {
  const stored: unknown = settings?.statsRange;
  return STATS_RANGES.includes(stored as StatsRange) ? (stored as StatsRange) : DEFAULT_STATS_RANGE;
}

/** The first day of a range, in the two forms the filters need. */
export interface RangeStart {
  /** The first day's key, for filtering history. */
  key: string;
  /** Epoch ms of local midnight at the start of the first day, for filtering decks by `lastStudied`. */
  ms: number;
}

/** The first day of a range ending today (n − 1 calendar days back), or null for "all". */
export function rangeStart(range: StatsRange, now: Date): RangeStart | null {
  if (range === "all") return null;
  const first = addLocalDays(now, -(RANGE_DAYS[range] - 1));
  return { key: localDateKey(first), ms: startOfLocalDay(first).getTime() };
}

/** Totals over the history days in a range. */
export interface RangeTotals {
  /** Reviews over the range's days. */
  reviewed: number;
  /** Days with at least one review. */
  activeDays: number;
  /** Right answers and answers graded, from entries that record them. */
  correct: number;
  total: number;
}

/** Reviews, active days and graded answers over the history days in range. */
export function rangeTotals(history: Record<string, unknown>, range: StatsRange, now: Date): RangeTotals {
  const start = rangeStart(range, now)?.key ?? "";
  const totals: RangeTotals = { reviewed: 0, activeDays: 0, correct: 0, total: 0 };
  for (const [key, entry] of pastHistory(history, now)) {
    if (key < start) continue;
    const count = dayCount(entry);
    const { correct, total } = dayAnswers(entry);
    totals.reviewed += count;
    if (count > 0) totals.activeDays++;
    totals.correct += correct;
    totals.total += total;
  }
  return totals;
}

/** The decks studied within the range (every deck for "all"); a `lastStudied` that is no number is never in range. */
export function decksInRange<D extends Pick<Deck, "lastStudied">>(decks: readonly D[], range: StatsRange, now: Date): D[] {
  const start = rangeStart(range, now);
  if (!start) return decks.slice();
  return decks.filter((deck) => {
    const at = readLastStudied(deck.lastStudied);
    return at !== null && at >= start.ms;
  });
}
