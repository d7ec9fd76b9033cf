// The deck picker's list: every other deck, narrowed by its search field.
import type { Deck } from "../types";

/** Above this many decks the picker offers its search field. */
export const PICKER_SEARCH_THRESHOLD = 5;

/** The decks other than `currentId` whose name contains the search text, case-insensitively. */
export function pickerDecks<D extends Pick<Deck, "id" | "name">>(decks: readonly D[], currentId: string | null, search = ""): D[] {
  const needle = search.trim().toLowerCase();
  return decks.filter((deck) => deck.id !== currentId && String(deck.name ?? "").toLowerCase().includes(needle));
}
