// What the deck dialogs and menus do to the document: each operation builds the
// new document with the deck model, hands it to the store (which saves it),
// shows its message and moves to the screen it ends on.
import {
  applyDeckEdit,
  deckMessages,
  duplicateDeck as duplicateOf,
  isMergeBlocked,
  MERGE_BLOCKED_MESSAGE,
  mergeDecks as mergedDecks,
  withDeckAdded,
  withDeckRemoved,
  withDeckReplaced,
  type DeckFormValues,
} from "../../../model/decks";
import { newDeck } from "../../../model/factories";
import type { Deck } from "../../../model/types";
import { findDeck, useAppStore } from "../../../store/store";

const store = () => useAppStore.getState();

/** Makes the deck current and shows it. */
export function openDeck(id: string): void {
  store().setCurrentDeckId(id);
  store().navigateTo("screen-deck");
}

/** Appends a deck made from the dialog's values; false (and nothing done) when the name is blank. */
export function createDeck(values: DeckFormValues): boolean {
  if (values.name.trim() === "") return false;
  const deck = newDeck({
    name: values.name,
    subject: values.subject,
    description: values.description,
    emoji: values.emoji,
    iconColor: values.iconColor,
  });
  store().updateDocument((data) => withDeckAdded(data, deck));
  store().showToast(deckMessages.created(deck.name));
  return true;
}

/** Lays the dialog's values over the stored deck; false when the name is blank or the deck is gone. */
export function updateDeck(id: string, values: DeckFormValues): boolean {
  const deck = findDeck(store().appData, id);
  const edited = deck && applyDeckEdit(deck, values);
  if (!edited) return false;
  store().updateDocument((data) => withDeckReplaced(data, edited));
  store().showToast(deckMessages.updated());
  return true;
}

/** Removes the deck and its cards and goes to the decks screen. */
export function deleteDeck(id: string): void {
  const deck = findDeck(store().appData, id);
  if (!deck) return;
  store().updateDocument((data) => withDeckRemoved(data, id));
  if (store().currentDeckId === id) store().setCurrentDeckId(null);
  store().showToast(deckMessages.deleted(deck.name));
  store().navigateTo("screen-decks");
}

/** Appends a fresh copy of the deck and shows the copy. */
export function duplicateDeck(id: string): Deck | null {
  const deck = findDeck(store().appData, id);
  if (!deck) return null;
  const copy = duplicateOf(deck);
  store().updateDocument((data) => withDeckAdded(data, copy));
  store().showToast(deckMessages.duplicated(deck.name));
  openDeck(copy.id);
  return copy;
}

/**
 * True when a merge involving these decks must be refused because the study
 * session record names one of them; the refusal is shown as a message. With no
 * source yet (the merge is only starting) only the target is checked.
 */
export function mergeRefused(targetId: string, sourceId: string = targetId): boolean {
  if (!isMergeBlocked(store().studySession, targetId, sourceId)) return false;
  store().showToast(MERGE_BLOCKED_MESSAGE);
  return true;
}

/** Moves the source's cards and progress into the target, removes the source and shows the target. */
export function mergeDecks(targetId: string, sourceId: string): boolean {
  if (mergeRefused(targetId, sourceId)) return false;
  const source = findDeck(store().appData, sourceId);
  const outcome: { target?: Deck } = {};
  store().updateDocument((data) => {
    const merged = mergedDecks(data.decks, targetId, sourceId);
    if (!merged) return data;
    outcome.target = merged.target;
    return { ...data, decks: merged.decks };
  });
  if (!source || !outcome.target) return false;
  store().showToast(deckMessages.merged(source.name, outcome.target.name));
  openDeck(targetId);
  return true;
}
