// The dashboard's month calendar: six weeks from the Monday on or before the
// 1st, with today and the days studied marked.
import { localDateKey, todayKey } from "../dates";
import { countOf } from "../decks/texts";
import { MONTHS_LONG } from "./format";
import { dayCount, historyOf } from "./history";
import type { Stats } from "../types";

/** Names of the two month buttons. */
export const PREVIOUS_MONTH_LABEL = "Previous month";
export const NEXT_MONTH_LABEL = "Next month";
/** Column heads, Monday first. */
export const CALENDAR_WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;

/** Cells of the grid: six rows of seven days. */
export const CALENDAR_CELLS = 42;

/** One cell of the grid. */
export interface CalendarDay {
  key: string;
  /** Day of the month, 1..31. */
  day: number;
  /** False for the muted days of the months before and after. */
  inMonth: boolean;
  isToday: boolean;
  /** Reviews that day; above 0 draws the dot. */
  count: number;
  /** "3 reviews" when the day has reviews, else "". */
  tooltip: string;
}

/** A month's title and its 42 days. */
export interface MonthCalendar {
  /** "March 2026". */
  title: string;
  /** 42 days, Monday first, row by row. */
  days: CalendarDay[];
}

/** The month `monthOffset` months from the current one (0 now, −1 the previous), as a 6 × 7 grid. */
export function monthCalendar(stats: Partial<Stats> | null | undefined, monthOffset: number, now: Date): MonthCalendar {
  const history = historyOf(stats);
  const today = todayKey(now);
  const first = new Date(now.getFullYear(), now.getMonth() + monthOffset, 1, 12);
  const month = first.getMonth();
  // Days back from the 1st to its Monday: Monday 0 … Sunday 6.
  const lead = (first.getDay() + 6) % 7;

  const days: CalendarDay[] = [];
  for (let i = 0; i < CALENDAR_CELLS; i++) {
    const date = new Date(first.getFullYear(), month, 1 - lead + i, 12);
    const key = localDateKey(date);
    const count = dayCount(history[key]);
    days.push({
      key,
      day: date.getDate(),
      inMonth: date.getMonth() === month,
      isToday: key === today,
      count,
      tooltip: count > 0 ? countOf(count, "review") : "",
    });
  }
  return { title: `${MONTHS_LONG[month]} ${first.getFullYear()}`, days };
}
