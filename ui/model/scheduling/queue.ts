/**
 * Today's cards: which are due, how many never-studied cards may still be
 * introduced today, and the ordered queue of one study session. Every decision is
 * made on local date keys; the time of day plays no part.
 */

import { todayKey } from "../dates";
import type { SchedulableCard } from "./review";

/** The deck members the queue reads. */
export interface QueueDeck<C extends SchedulableCard = SchedulableCard> {
  cards: readonly C[];
}

/** Due when it has no due day or its day is not after today. */
export function isDue(card: SchedulableCard, today: string): boolean {
  const due = card.due;
  return due == null || due === "" || due <= today;
}

const isNew = (card: SchedulableCard): boolean => (card.reps ?? 0) === 0;

/** The deck's due cards, in the deck's order. New cards count, beyond the daily allowance. */
export function dueCards<C extends SchedulableCard>(deck: QueueDeck<C>, today: string = todayKey()): C[] {
  return deck.cards.filter((card) => isDue(card, today));
}

/** True when the card had its first review on the day `today`. */
export function isIntroducedToday(card: SchedulableCard, today: string): boolean {
  const reps = card.reps ?? 0;
  if (card.introducedOn) return reps >= 1 && card.introducedOn === today;
  return reps === 1 && card.lastReview === today;
}

/** New cards that may still be introduced today, counted over every deck. */
export function remainingNewToday(
  decks: readonly QueueDeck[],
  newCardsPerDay: number,
  today: string = todayKey(),
): number {
  let introduced = 0;
  for (const deck of decks) {
    for (const card of deck.cards) if (isIntroducedToday(card, today)) introduced++;
  }
  return Math.max(0, newCardsPerDay - introduced);
}

/**
 * The cards of one session: due reviews by due day (deck and card order within a
 * day), then study-ahead reviews in walk order, then new cards. Due reviews take
 * the places first; new cards, up to `newAllowance`, come before study-ahead
 * reviews in the choice but stand after them in the queue. Entries are shallow
 * copies, so a session may change them without touching the decks.
 */
export function buildStudyQueue<C extends SchedulableCard>(
  decks: readonly QueueDeck<C>[],
  limit: number,
  newAllowance: number,
  studyAhead = false,
  today: string = todayKey(),
): C[] {
  const places = Math.max(0, limit);
  // Due reviews grouped by due day keep walk order within a day, which is what a
  // stable sort by day would give, without sorting every card.
  const dueReviewsByDay = new Map<string, C[]>();
  const dueNew: C[] = [];
  const aheadNew: C[] = [];
  const aheadReview: C[] = [];

  for (const deck of decks) {
    for (const card of deck.cards) {
      if (isDue(card, today)) {
        if (isNew(card)) {
          if (dueNew.length < places) dueNew.push(card);
        } else {
          const day = card.due || "";
          const bucket = dueReviewsByDay.get(day);
          if (bucket) bucket.push(card);
          else dueReviewsByDay.set(day, [card]);
        }
      } else if (studyAhead) {
        if (isNew(card)) {
          if (aheadNew.length < places) aheadNew.push(card);
        } else if (aheadReview.length < places) {
          aheadReview.push(card);
        }
      }
    }
  }

  const reviews: C[] = [];
  for (const day of [...dueReviewsByDay.keys()].sort()) {
    const bucket = dueReviewsByDay.get(day)!;
    for (let i = 0; i < bucket.length && reviews.length < places; i++) reviews.push(bucket[i]!);
    if (reviews.length >= places) break;
  }

  const open = places - reviews.length;
  const newCount = Math.min(Math.max(0, newAllowance), open);
  const newCards = dueNew.concat(aheadNew).slice(0, newCount);
  const ahead = aheadReview.slice(0, open - newCards.length);

  const queue: C[] = [];
  for (const card of reviews) queue.push({ ...card });
  for (const card of ahead) queue.push({ ...card });
  for (const card of newCards) queue.push({ ...card });
  return queue;
}

/** A Fisher–Yates shuffle of the queue; the queue passed in is left as it is. */
export function shuffleQueue<T>(queue: readonly T[], random: () => number = Math.random): T[] {
  const shuffled = queue.slice();
  for (let i = shuffled.length - 1; i >= 1; i--) {
    const j = Math.floor(random() * (i + 1));
    const entry = shuffled[i]!;
    shuffled[i] = shuffled[j]!;
    shuffled[j] = entry;
  }
  return shuffled;
}
