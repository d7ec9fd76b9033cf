// The dashboard's "Study activity": thirteen weeks of days, Monday to Sunday,
// each coloured by its reviews.
import { addLocalDays, localDateKey, todayKey } from "../dates";
import { countOf } from "../decks/texts";
import type { Stats } from "../types";
import { monthAndDay, shortDate, type DateFormatter } from "./format";
import { dayCount, historyOf } from "./history";

/** The panel's heading. */
export const STUDY_ACTIVITY_HEADING = "Study activity";
/** Weeks (columns) the heat map covers. */
export const HEAT_WEEKS = 13;
/** Row labels, Monday at the top. */
export const HEAT_ROW_LABELS = ["Mon", "", "Wed", "", "Fri", "", "Sun"] as const;

/** Reviews at which a day takes the full accent colour. */
const FULL_HEAT = 71;

/**
 * The colour of a day with `count` reviews: the empty colour for none, else the
 * accent mixed with transparency from 45 % up to 100 % at 71 reviews.
 */
export function heatColour(count: number): string {
  if (!(count > 0)) return "var(--heat-0)";
  const share = (0.45 + (Math.min(count, FULL_HEAT) / FULL_HEAT) * 0.55) * 100;
  return `color-mix(in srgb, var(--accent) ${share.toFixed(1)}%, transparent)`;
}

/** One day's cell. */
export interface HeatDay {
  key: string;
  count: number;
  /** Days after today are transparent and have no tooltip. */
  future: boolean;
  /** CSS colour of the cell. */
  colour: string;
  /** "5/10/2024: 3 reviews", or "" for a future day. */
  tooltip: string;
}

/** One label under the grid. */
export interface HeatAxisLabel {
  /** The week (column) the label stands under: 0, 4, 8, 12. */
  week: number;
  /** "Jan 5": that week's Monday. */
  text: string;
}

/** The grid by weeks and its axis labels. */
export interface StudyActivity {
  /** 13 weeks, oldest first; each 7 days, Monday first. */
  weeks: HeatDay[][];
  /** Four labels spread evenly under the grid. */
  axis: HeatAxisLabel[];
}

/** The 91 days from the Monday twelve weeks before this week's Monday to this week's Sunday. */
export function studyActivity(stats: Partial<Stats> | null | undefined, now: Date, formatDate: DateFormatter = shortDate): StudyActivity {
  const history = historyOf(stats);
  const today = todayKey(now);
  const sinceMonday = (now.getDay() + 6) % 7;
  const firstMonday = addLocalDays(now, -sinceMonday - (HEAT_WEEKS - 1) * 7);

  const weeks: HeatDay[][] = [];
  for (let w = 0; w < HEAT_WEEKS; w++) {
    const week: HeatDay[] = [];
    for (let d = 0; d < 7; d++) {
      const date = addLocalDays(firstMonday, w * 7 + d);
      const key = localDateKey(date);
      const count = dayCount(history[key]);
      const future = key > today;
      week.push({
        key,
        count,
        future,
        colour: future ? "transparent" : heatColour(count),
        tooltip: future ? "" : `${formatDate(date)}: ${countOf(count, "review")}`,
      });
    }
    weeks.push(week);
  }

  const axis = [0, 1, 2, 3].map((i) => {
    const week = Math.round((i / 3) * (HEAT_WEEKS - 1));
    return { week, text: monthAndDay(addLocalDays(firstMonday, week * 7)) };
  });
  return { weeks, axis };
}
