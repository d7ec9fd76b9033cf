/**
 * The one place where a grade becomes stored scheduling state: answer quality to
 * rating, stored card to scheduler card and back, the labels under the grade
 * buttons, and the write of one review onto the stored card.
 *
 * A stored card keeps its due day as a local date key and no scheduler state
 * beyond stability and difficulty; whether it is new follows from `reps` and
 * `stability` alone.
 */

import { DAY_MS, localDateKey } from "../dates";
import { createScheduler, emptyCard, Rating, S_MAX, State, type SchedulerCard } from "./fsrs";

/** The card members that scheduling reads and writes; a stored Card is assignable to it. */
export interface SchedulableCard {
  id: string;
  reps?: number;
  stability?: number | null;
  fsrsDifficulty?: number | null;
  interval?: number | null;
  due?: string | null;
  dueDate?: number | null;
  lastReview?: string | null;
  introducedOn?: string | null;
  correctCount?: number | null;
  ratings?: readonly number[] | null;
}

export interface SchedulableDeck {
  id: string;
  cards: readonly SchedulableCard[];
}

/** The card members one review sets. */
export interface ReviewPatch {
  /** Present only on the card's first review. */
  introducedOn?: string;
  stability: number;
  fsrsDifficulty: number;
  interval: number;
  reps: number;
  due: string;
  dueDate: number;
  lastReview: string;
}

/** Difficulty assumed for a reviewed card that has a stability but no difficulty. */
const DEFAULT_DIFFICULTY = 5;
/** How many recent answer qualities a card keeps. */
const RATINGS_KEPT = 20;

/** The program's only scheduler; its parameters are constants. */
const scheduler = createScheduler();

/**
 * Answer qualities are 1 (Again), 2 (Hard), 4 (Good) and 5 (Easy); a judged
 * answer sends 4 or 1. Older data may hold other values of the 0..5 scale.
 */
export function qualityToRating(quality: number): Rating {
  if (quality <= 1) return Rating.Again;
  if (quality === 2) return Rating.Hard;
  if (quality === 3 || quality === 4) return Rating.Good;
  return Rating.Easy;
}

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Midnight UTC of the calendar date a key names, or null for a malformed key. */
function utcMidnightOfKey(key: string | null | undefined): number | null {
  const match = typeof key === "string" ? DATE_KEY.exec(key) : null;
  if (!match) return null;
  return Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
}

function previousReps(card: SchedulableCard): number {
  return typeof card.reps === "number" && card.reps > 0 ? card.reps : 0;
}

/**
 * The scheduler's view of a stored card at `now`. A card never reviewed, or
 * without a usable memory state, is the new card.
 */
export function toSchedulerCard(card: SchedulableCard, now: Date): SchedulerCard {
  const { stability, fsrsDifficulty } = card;
  const stabilityUsable = typeof stability === "number" && stability > 0 && stability <= S_MAX;
  const difficultyUsable =
    fsrsDifficulty == null || (typeof fsrsDifficulty === "number" && fsrsDifficulty >= 1 && fsrsDifficulty <= 10);
  if (previousReps(card) === 0 || !stabilityUsable || !difficultyUsable) return emptyCard(now);

  // The scheduler counts elapsed days between UTC calendar dates. The stored day
  // is local, so its midnight UTC can lie ahead of now east of UTC: hold it at now
  // so a second review shortly after local midnight counts 0 days, not an error.
  const reviewedDay = utcMidnightOfKey(card.lastReview);
  const interval = typeof card.interval === "number" && Number.isFinite(card.interval) ? card.interval : 1;
  const lastReview =
    reviewedDay !== null ? Math.min(reviewedDay, now.getTime()) : now.getTime() - interval * DAY_MS;

  return {
    due: new Date(now.getTime()),
    stability,
    difficulty: fsrsDifficulty ?? DEFAULT_DIFFICULTY,
    elapsed_days: 0,
    scheduled_days: 0,
    state: State.Review,
    last_review: new Date(lastReview),
  };
}

/**
 * The scheduling patch of one review made at `now` (the clock is read once).
 * The card passed in is not changed, and no error leaves here: a card the
 * scheduler refuses is scheduled as if it had never been reviewed.
 */
export function scheduleReview(card: SchedulableCard, quality: number, now: Date = new Date()): ReviewPatch {
  const rating = qualityToRating(quality);
  let outcome: SchedulerCard;
  try {
    outcome = scheduler.next(toSchedulerCard(card, now), now, rating);
  } catch {
    outcome = scheduler.next(emptyCard(now), now, rating);
  }

  const reps = previousReps(card);
  const today = localDateKey(now);
  const patch: ReviewPatch = {
    stability: outcome.stability,
    fsrsDifficulty: outcome.difficulty,
    interval: Math.max(1, outcome.scheduled_days),
    reps: reps + 1,
    due: localDateKey(outcome.due),
    dueDate: outcome.due.getTime(),
    lastReview: today,
  };
  if (reps === 0) patch.introducedOn = today;
  return patch;
}

/** The short text under a grade button: days, then weeks, then months. */
export function formatIntervalLabel(days: number): string {
  if (days < 7) return `${days}d`;
  if (days < 30) return `${Math.round(days / 7)}w`;
  return `${Math.round(days / 30)}mo`;
}

/** The label under the button of `quality` for the card as it stands now. */
export function intervalLabel(card: SchedulableCard, quality: number, now: Date = new Date()): string {
  return formatIntervalLabel(scheduleReview(card, quality, now).interval);
}

/**
 * Writes one graded answer onto the stored card: the patch, the count of correct
 * answers and the recent qualities. Returns a new deck list in which only that
 * deck and that card are new records, in their old positions. `deckId` null
 * means the first deck, in deck order, that holds the card (a mixed session).
 * When no such deck or card exists the same list comes back and nothing changes.
 */
export function recordReview<D extends SchedulableDeck>(
  decks: D[],
  deckId: string | null,
  cardId: string,
  patch: ReviewPatch,
  quality: number,
): D[] {
  const deckIndex = decks.findIndex((deck) =>
    deckId === null ? deck.cards.some((card) => card.id === cardId) : deck.id === deckId,
  );
  const deck = decks[deckIndex];
  if (!deck) return decks;
  const cardIndex = deck.cards.findIndex((card) => card.id === cardId);
  const stored = deck.cards[cardIndex];
  if (!stored) return decks;

  const { introducedOn, ...always } = patch;
  const correctCount = typeof stored.correctCount === "number" ? stored.correctCount : 0;
  const ratings = Array.isArray(stored.ratings) ? stored.ratings : [];
  const updated = {
    ...stored,
    ...always,
    ...(introducedOn !== undefined ? { introducedOn } : {}),
    correctCount: correctCount + (quality >= 2 ? 1 : 0),
    ratings: [...ratings, quality].slice(-RATINGS_KEPT),
  };

  const cards = deck.cards.slice();
  cards[cardIndex] = updated;
  const result = decks.slice();
  result[deckIndex] = { ...deck, cards };
  return result;
}
