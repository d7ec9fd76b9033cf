// Per-card states the deck screen filters by: due, new and weak.
import { isDue } from "../scheduling/queue";
import type { Card } from "../types";

/** Due when `due` is absent, null, empty or not after `today`. */
export const isCardDue = (card: Pick<Card, "id" | "due">, today: string): boolean => isDue(card, today);

/** Never reviewed. */
export const isNewCard = (card: Pick<Card, "reps">): boolean => !card.reps;

/** Hard to remember: a difficulty of 8 or more, or at least three answers of quality 0. */
export function isWeakCard(card: Pick<Card, "fsrsDifficulty" | "ratings">): boolean {
  if (typeof card.fsrsDifficulty === "number" && card.fsrsDifficulty >= 8) return true;
  const ratings = Array.isArray(card.ratings) ? card.ratings : [];
  return ratings.filter((rating) => rating === 0).length >= 3;
}
