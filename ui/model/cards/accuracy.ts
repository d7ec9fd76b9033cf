// Accuracy figures of a deck: from its finished sessions, and from its cards' reviews.
import type { Card, Deck } from "../types";

const RECENT_SESSIONS = 5;

/** The mean of the last five session accuracies, rounded to a whole percent; null before any session. */
export function deckAccuracy(deck: Pick<Deck, "accuracyHistory">): number | null {
  const history = Array.isArray(deck.accuracyHistory) ? deck.accuracyHistory : [];
  const recent = history.slice(-RECENT_SESSIONS).filter((value) => Number.isFinite(value));
  if (recent.length === 0) return null;
  return Math.round(recent.reduce((sum, value) => sum + value, 0) / recent.length);
}

/** Over the reviewed cards, the mean share of reviews answered right, in whole percent; null when none was reviewed. */
export function reviewAccuracy(cards: readonly Pick<Card, "reps" | "correctCount">[]): number | null {
  let sum = 0;
  let reviewed = 0;
  for (const card of cards) {
    const reps = card.reps ?? 0;
    if (!(reps > 0)) continue;
    sum += (card.correctCount ?? 0) / Math.max(1, reps);
    reviewed++;
  }
  return reviewed === 0 ? null : Math.round((sum / reviewed) * 100);
}

/** The deck screen's "Accuracy" figure: "N%", or "-" before any review. */
export function reviewAccuracyLabel(cards: readonly Pick<Card, "reps" | "correctCount">[]): string {
  const accuracy = reviewAccuracy(cards);
  return accuracy === null ? "-" : `${accuracy}%`;
}
