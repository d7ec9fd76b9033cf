// The dashboard's "Today's review": the size of the session on offer, where its
// cards come from, how long it takes and whether the study limits cap it.
import { todayKey } from "../dates";
import { DEFAULT_SETTINGS } from "../defaults";
import { countOf } from "../decks/texts";
import { buildStudyQueue, dueCards, remainingNewToday } from "../scheduling/queue";
import type { AppData } from "../types";

/** Texts of the panel: heading, unit, buttons and the capped line's tooltip. */
export const TODAYS_REVIEW_HEADING = "Today's review";
export const TODAYS_REVIEW_UNIT = "cards due";
export const START_REVIEW_LABEL = "Start review";
export const SESSION_OPTIONS_LABEL = "Session options";
export const CAPPED_TOOLTIP = "Raise the session size limit or new cards per day in Settings to study more.";

/** Minutes a card takes on average, for the estimate. */
const MINUTES_PER_CARD = 0.26;

/** The panel's figures, ready to draw. */
export interface TodaysReview {
  /** Cards in today's queue. */
  count: number;
  /** Due cards over all decks, beyond the limits. */
  dueTotal: number;
  /** Decks with due cards. */
  deckCount: number;
  /** "Mixed from 2 decks". */
  mixedFrom: string;
  /** "~5 min", at least "~1 min"; "" for an empty queue. */
  estimate: string;
  /** "250 due, capped to 200 by your study limits" (tooltip `CAPPED_TOOLTIP`), or "" when nothing is left out. */
  capped: string;
}

const setting = (value: unknown, fallback: number): number => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

/** The size of the all-decks queue under `dailyGoal` and today's new-card allowance. */
export function todaysReview(data: AppData, now: Date): TodaysReview {
  const today = todayKey(now);
  const settings = data.settings ?? DEFAULT_SETTINGS;
  const allowance = remainingNewToday(data.decks, setting(settings.newCardsPerDay, DEFAULT_SETTINGS.newCardsPerDay), today);
  const count = buildStudyQueue(data.decks, setting(settings.dailyGoal, DEFAULT_SETTINGS.dailyGoal), allowance, false, today).length;

  let dueTotal = 0;
  let deckCount = 0;
  for (const deck of data.decks) {
    const due = dueCards(deck, today).length;
    dueTotal += due;
    if (due > 0) deckCount++;
  }

  return {
    count,
    dueTotal,
    deckCount,
    mixedFrom: `Mixed from ${countOf(deckCount, "deck")}`,
    estimate: count > 0 ? `~${Math.max(1, Math.round(count * MINUTES_PER_CARD))} min` : "",
    capped: dueTotal > count ? `${dueTotal} due, capped to ${count} by your study limits` : "",
  };
}
