// Counts over every card of every deck.
import type { Card } from "../types";

/** A card reviewed more than four times counts as mastered. */
const MASTERED_AFTER_REPS = 4;

/** Cards mastered and cards in all, over all decks. */
export function masteredCards(decks: readonly { cards: readonly Pick<Card, "reps">[] }[]): { mastered: number; total: number } {
  let mastered = 0;
  let total = 0;
  for (const deck of decks) {
    for (const card of deck.cards) {
      total++;
      if ((card.reps ?? 0) > MASTERED_AFTER_REPS) mastered++;
    }
  }
  return { mastered, total };
}
