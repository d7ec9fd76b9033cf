// The statistics screen's "Reviews per day" chart: a bar per day for the short
// ranges, a bar per week for a year and for all time.
import { addLocalDays, calendarDaysBetween, dateOfKey, localDateKey } from "../dates";
import { countOf } from "../decks/texts";
import type { StatsRange } from "../types";
import { barHeights } from "./bars";
import { MONTHS_SHORT, WEEKDAY_INITIALS, shortDate, type DateFormatter } from "./format";
import { dayCount, pastHistory } from "./history";

/** The chart's heading. */
export const REVIEWS_CHART_HEADING = "Reviews per day";
/** The chart area's height in pixels. */
export const REVIEWS_CHART_HEIGHT_PX = 150;
/** Weekly bars drawn at most for all time: ten years. */
export const MAX_WEEKLY_BARS = 520;

const YEAR_WEEKS = 52;
const MIN_ALL_TIME_BARS = 4;

const HINTS: Record<StatsRange, string> = {
  "7d": "last 7 days",
  "30d": "last 30 days",
  "1y": "last 52 weeks",
  all: "all time · by week",
};

const GAPS: Record<StatsRange, number> = { "7d": 10, "30d": 6, "1y": 3, all: 3 };

/** One bar of the chart. */
export interface ChartBar {
  /** The key of the bar's (last) day; unique within the chart. */
  key: string;
  count: number;
  /** Weekday initial, month name, or "" for no label. */
  label: string;
  /** Height in percent of the chart area. */
  height: number;
  /** "5/10/2024: 3 reviews", "week of 5/4/2024: 1 review". */
  tooltip: string;
}

/** The chart's hint, bar gap and bars. */
export interface ReviewsChart {
  /** "last 7 days", …, "all time · by week". */
  hint: string;
  /** Gap between bars in pixels. */
  gap: number;
  /** Oldest first. */
  bars: ChartBar[];
}

/** "… : 3 reviews". */
const reviewsTooltip = (dateText: string, count: number): string => `${dateText}: ${countOf(count, "review")}`;

/**
 * Weekly bars for all time: one more week than the history spans (counting
 * today as a day begun), at least 4, at most 520; one bar with no usable history.
 */
function allTimeWeeks(firstKey: string | undefined, now: Date): number {
  const first = firstKey === undefined ? null : dateOfKey(firstKey);
  if (!first) return 1;
  const days = calendarDaysBetween(first, now) + 1;
  return Math.min(MAX_WEEKLY_BARS, Math.max(Math.ceil(days / 7) + 1, MIN_ALL_TIME_BARS));
}

/** The chart of `range` over the history, ending today. */
export function reviewsPerDay(
  history: Record<string, unknown>,
  range: StatsRange,
  now: Date,
  formatDate: DateFormatter = shortDate,
): ReviewsChart {
  const days = pastHistory(history, now);
  const countByKey = new Map(days.map(([key, entry]) => [key, dayCount(entry)]));
  const countOn = (date: Date): number => countByKey.get(localDateKey(date)) ?? 0;

  const drafts: Omit<ChartBar, "height">[] = [];
  if (range === "7d" || range === "30d") {
    const n = range === "7d" ? 7 : 30;
    for (let i = n - 1; i >= 0; i--) {
      const day = addLocalDays(now, -i);
      const count = countOn(day);
      drafts.push({ key: localDateKey(day), count, label: WEEKDAY_INITIALS[day.getDay()]!, tooltip: reviewsTooltip(formatDate(day), count) });
    }
  } else {
    const weeks = range === "1y" ? YEAR_WEEKS : allTimeWeeks(days[0]?.[0], now);
    for (let k = 0; k < weeks; k++) {
      const end = addLocalDays(now, -(weeks - 1 - k) * 7);
      const start = addLocalDays(end, -6);
      let count = 0;
      for (let d = 0; d < 7; d++) count += countOn(addLocalDays(start, d));
      const labelled = end.getDate() <= 7 || k === weeks - 1;
      drafts.push({
        key: localDateKey(end),
        count,
        label: labelled ? MONTHS_SHORT[end.getMonth()]! : "",
        tooltip: reviewsTooltip(`week of ${formatDate(start)}`, count),
      });
    }
  }

  const heights = barHeights(drafts.map((bar) => bar.count));
  return { hint: HINTS[range], gap: GAPS[range], bars: drafts.map((bar, i) => ({ ...bar, height: heights[i]! })) };
}
