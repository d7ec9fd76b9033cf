// Copies of decks and cards that start their learning afresh. A copy shares
// nothing with its original: tags, options and any other nested member are
// copied, so changing one never changes the other.
import { todayKey } from "../dates";
import { DECK_NAME_MAX } from "../factories";
import { newId } from "../ids";
import type { Card, Deck } from "../types";

const COPY_SUFFIX = " (copy)";

/** An independent copy of the card with its progress reset: due today, never reviewed. */
export function resetCardProgress(card: Card, now: Date = new Date()): Card {
  const copy = structuredClone(card);
  delete copy.stability;
  delete copy.lastReview;
  delete copy.introducedOn;
  return { ...copy, interval: 1, ease: 2.5, reps: 0, correctCount: 0, due: todayKey(now), dueDate: now.getTime(), ratings: [] };
}

/** The name of a deck's copy: " (copy)" appended, the name cut so the whole stays within 50 characters. */
export function duplicateDeckName(name: string): string {
  const room = DECK_NAME_MAX - COPY_SUFFIX.length;
  return [...name].slice(0, room).join("") + COPY_SUFFIX;
}

/** A copy of the deck with a new id, fresh progress, and reset copies of its cards under new ids. */
export function duplicateDeck(deck: Deck, now: Date = new Date()): Deck {
  const { cards, ...rest } = deck;
  return {
    ...structuredClone(rest),
    id: newId(),
    name: duplicateDeckName(deck.name),
    createdAt: now.toISOString(),
    lastStudied: null,
    streak: 0,
    accuracyHistory: [],
    cards: (Array.isArray(cards) ? cards : []).map((card) => ({ ...resetCardProgress(card, now), id: newId() })),
  };
}

/** A reset copy of one card under a new id, created now. */
export function duplicateCard(card: Card, now: Date = new Date()): Card {
  return { ...resetCardProgress(card, now), id: newId(), createdAt: now.toISOString() };
}

/** The deck with a copy of the card right after it; null when the card is not in the deck. */
export function insertCardCopy(deck: Deck, cardId: string, now: Date = new Date()): { deck: Deck; copy: Card } | null {
  const index = deck.cards.findIndex((card) => card.id === cardId);
  const original = deck.cards[index];
  if (!original) return null;
  const copy = duplicateCard(original, now);
  return { deck: { ...deck, cards: [...deck.cards.slice(0, index + 1), copy, ...deck.cards.slice(index + 1)] }, copy };
}
