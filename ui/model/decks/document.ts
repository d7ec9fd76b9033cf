// Putting changed decks back into the document without touching the rest.
import type { AppData, Deck } from "../types";

/** The document with each deck of `changed` in place of the stored deck with its id; other decks are reused. */
export function replaceDecks(data: AppData, ...changed: Deck[]): AppData {
  const byId = new Map(changed.map((deck) => [deck.id, deck]));
  return { ...data, decks: data.decks.map((deck) => byId.get(deck.id) ?? deck) };
}
