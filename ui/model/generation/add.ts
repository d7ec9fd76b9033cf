// "Add": the generated cards, made into stored cards, into a new deck or
// after the cards of an existing one.
import { replaceDecks, withDeckAdded } from "../decks/document";
import { newDeck } from "../factories";
import type { AppData, Card } from "../types";
import { cardFromGenerated, type GeneratedCard } from "./generated-cards";
import { deckLabel, NEW_DECK } from "./request";
import { GENERATION_MESSAGES } from "./texts";

export type GeneratedAddOutcome =
  | { ok: true; data: AppData; /** The deck to open. */ deckId: string; toast: string }
  | { ok: false; message: string };

/** The stored cards the generated ones become, in order; a card that is not valid is left out. */
export function cardsFromGenerated(cards: readonly GeneratedCard[], now: Date = new Date()): Card[] {
  return cards.flatMap((card) => cardFromGenerated(card, now) ?? []);
}

/** The document with the generated cards added to `target`: a new deck named by `newDeckName`, or an existing deck's id. */
export function addGeneratedCards(
  data: AppData,
  generated: readonly GeneratedCard[],
  target: string,
  newDeckName: string,
  now: Date = new Date(),
): GeneratedAddOutcome {
  const cards = cardsFromGenerated(generated, now);
  const toast = GENERATION_MESSAGES.added(cards.length);
  if (target === NEW_DECK) {
    const deck = newDeck({ name: deckLabel(NEW_DECK, newDeckName, []), cards }, now);
    return { ok: true, data: withDeckAdded(data, deck), deckId: deck.id, toast };
  }
  const deck = data.decks.find((stored) => stored.id === target);
  if (!deck) return { ok: false, message: GENERATION_MESSAGES.deckNotFound };
  return { ok: true, data: replaceDecks(data, { ...deck, cards: [...deck.cards, ...cards] }), deckId: deck.id, toast };
}
