// Whole-deck changes to the document. Each returns a new document that reuses
// every deck it did not change.
import type { AppData, Deck } from "../types";

/** The document with `deck` appended after all decks. */
export function withDeckAdded(data: AppData, deck: Deck): AppData {
  return { ...data, decks: [...data.decks, deck] };
}

/** The document with the deck of the same id replaced by `deck`. */
export function withDeckReplaced(data: AppData, deck: Deck): AppData {
  const index = data.decks.findIndex((stored) => stored.id === deck.id);
  if (index < 0 || data.decks[index] === deck) return data;
  return { ...data, decks: data.decks.with(index, deck) };
}

/** The document without the deck of this id, its cards going with it. */
export function withDeckRemoved(data: AppData, id: string): AppData {
  const decks = data.decks.filter((deck) => deck.id !== id);
  return decks.length === data.decks.length ? data : { ...data, decks };
}

/** The document with each deck of `changed` in place of the stored deck with its id; other decks are reused. */
export function replaceDecks(data: AppData, ...changed: Deck[]): AppData {
  const byId = new Map(changed.map((deck) => [deck.id, deck]));
  return { ...data, decks: data.decks.map((deck) => byId.get(deck.id) ?? deck) };
}
