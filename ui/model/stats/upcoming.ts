// The dashboard's "Upcoming reviews": cards falling due on each of the next six days.
import { addLocalDays, calendarDaysBetween, dateOfKey, localDateKey } from "../dates";
import type { Card } from "../types";
import { barHeights } from "./bars";
import { WEEKDAY_INITIALS } from "./format";

/** The panel's heading. */
export const UPCOMING_HEADING = "Upcoming reviews";
/** The chart area's height and the gap between bars, in pixels. */
export const UPCOMING_CHART_HEIGHT_PX = 84;
export const UPCOMING_BAR_GAP_PX = 10;

const DAYS_AHEAD = 6;

/** One day's bar. */
export interface UpcomingBar {
  key: string;
  /** Weekday initial of the day. */
  label: string;
  count: number;
  /** Height in percent of the chart area. */
  height: number;
  /** "M: 3 cards due". */
  tooltip: string;
}

/**
 * Calendar days from today to a card's due day (0 or less: due now), or null
 * for a due day that names no real day.
 */
export function daysUntilDue(due: Card["due"], now: Date): number | null {
  if (due === null || due === undefined || due === "") return 0;
  const day = dateOfKey(due);
  return day ? calendarDaysBetween(now, day) : null;
}

/** Tomorrow to six days ahead, one bar each; cards due now or later than that are not drawn. */
export function upcomingReviews(decks: readonly { cards: readonly Pick<Card, "due">[] }[], now: Date): UpcomingBar[] {
  const counts = new Array<number>(DAYS_AHEAD).fill(0);
  for (const deck of decks) {
    for (const card of deck.cards) {
      const days = daysUntilDue(card.due, now);
      if (days !== null && days >= 1 && days <= DAYS_AHEAD) counts[days - 1]!++;
    }
  }
  const heights = barHeights(counts);
  return counts.map((count, i) => {
    const day = addLocalDays(now, i + 1);
    const label = WEEKDAY_INITIALS[day.getDay()]!;
    return { key: localDateKey(day), label, count, height: heights[i]!, tooltip: `${label}: ${count} ${count === 1 ? "card" : "cards"} due` };
  });
}
