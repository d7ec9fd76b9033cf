// What the deck screen changes in the document: each action builds the new
// decks with the deck model, puts them in the store in one step and says so
// in a toast. Actions aimed at a deck or card that is gone do nothing.
import { useAppStore, findDeck } from "../../../store/store";
import {
  deckMessages,
  deleteCards,
  duplicateDeck as copyOfDeck,
  insertCardCopy,
  moveCards,
  replaceDecks,
  saveCardInDeck,
  tagCards,
  type CardSaveResult,
} from "../../../model/decks";
import type { CardEditorValues } from "../../../model/cards";
import type { AppData } from "../../../model/types";

const store = () => useAppStore.getState();

/** Runs `recipe` on the document; the recipe returns the same document when it changes nothing. */
function change(recipe: (data: AppData) => AppData): void {
  store().updateDocument(recipe);
}

/** Saves the editor into the deck; on success the document holds the card and "Card saved" shows. */
export function saveCard(deckId: string, editingId: string | null, values: CardEditorValues): CardSaveResult {
  let result = { kind: "missing" } as CardSaveResult;
  change((data) => {
    const deck = findDeck(data, deckId);
    if (!deck) return data;
    result = saveCardInDeck(deck, editingId, values);
    return result.kind === "saved" ? replaceDecks(data, result.deck) : data;
  });
  if (result.kind === "saved") store().showToast(deckMessages.cardSaved());
  return result;
}

/** Removes cards from the deck; one card says "Card deleted", a selection counts them. */
export function removeCards(deckId: string, ids: readonly string[], single: boolean): void {
  let removed = 0;
  change((data) => {
    const deck = findDeck(data, deckId);
    if (!deck) return data;
    const result = deleteCards(deck, ids);
    removed = result.removed;
    return removed ? replaceDecks(data, result.deck) : data;
  });
  if (single && removed) store().showToast(deckMessages.cardDeleted());
  else if (!single) store().showToast(deckMessages.cardsDeleted(removed));
}

/** Moves cards to the end of another deck, in their order in this one. */
export function relocateCards(deckId: string, ids: readonly string[], targetId: string, single: boolean): void {
  let moved = 0;
  let targetName = "";
  change((data) => {
    const from = findDeck(data, deckId);
    const target = findDeck(data, targetId);
    if (!from || !target) return data;
    const result = moveCards(from, target, ids);
    moved = result.moved;
    targetName = target.name;
    return moved ? replaceDecks(data, result.from, result.target) : data;
  });
  if (!moved) return;
  store().showToast(single ? deckMessages.cardMoved(targetName) : deckMessages.cardsMoved(moved, targetName));
}

/** Puts a fresh copy of the card right after it; returns the copy's id. */
export function copyCard(deckId: string, cardId: string): string | null {
  let copyId = null as string | null;
  change((data) => {
    const deck = findDeck(data, deckId);
    const result = deck ? insertCardCopy(deck, cardId) : null;
    if (!result) return data;
    copyId = result.copy.id;
    return replaceDecks(data, result.deck);
  });
  if (copyId) store().showToast(deckMessages.cardDuplicated());
  return copyId;
}

/** Adds the tag to each chosen card that lacks it; the toast counts the cards that changed. */
export function addTagToCards(deckId: string, ids: readonly string[], tag: string): void {
  const label = tag.trim();
  if (!label) return;
  let changed = 0;
  let found = false as boolean;
  change((data) => {
    const deck = findDeck(data, deckId);
    if (!deck) return data;
    found = true;
    const result = tagCards(deck.cards, ids, label);
    changed = result.changed;
    return changed ? replaceDecks(data, { ...deck, cards: result.cards }) : data;
  });
  if (found) store().showToast(deckMessages.cardsTagged(label, changed));
}

/** Appends a copy of the deck with fresh progress and shows it. */
export function duplicateDeck(deckId: string): void {
  let copyId = null as string | null;
  let name = "";
  change((data) => {
    const deck = findDeck(data, deckId);
    if (!deck) return data;
    const copy = copyOfDeck(deck);
    copyId = copy.id;
    name = deck.name;
    return { ...data, decks: [...data.decks, copy] };
  });
  if (!copyId) return;
  store().setCurrentDeckId(copyId);
  store().navigateTo("screen-deck");
  store().showToast(deckMessages.duplicated(name));
}
