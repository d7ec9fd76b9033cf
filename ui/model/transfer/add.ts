// Adding the kept cards of the import screen to a new or an existing deck.
// Nothing of the document changes before this step, so a failed reading
// leaves the data file as it was.
import { todayKey } from "../dates";
import { replaceDecks, withDeckAdded } from "../decks/document";
import { newCard, newDeck } from "../factories";
import { normaliseCardType, type RawCard } from "../formats/delimited-cards";
import { newId } from "../ids";
import type { AppData, Card } from "../types";
import { NEW_DECK, type ReviewState } from "./review";
import type { ImportSource } from "./sources";
import { IMPORT_MESSAGES, importMessages } from "./texts";

export type AddOutcome =
  | { ok: true; data: AppData; /** The deck to open. */ deckId: string; toast: string }
  | { ok: false; message: string };

const FALLBACK_DECK_NAME = "Imported deck";

/** The selected indexes that name a preview, in preview order. */
function inPreviewOrder(selected: Iterable<number>, total: number): number[] {
  return [...new Set(selected)].filter((index) => Number.isInteger(index) && index >= 0 && index < total).sort((a, b) => a - b);
}

/** A raw card from a spreadsheet or an Anki package, starting afresh: new, due today. */
function freshCard(raw: RawCard, now: Date): Card {
  const card: Card = {
    ...raw,
    id: newId(),
    type: normaliseCardType(raw.type),
    tags: [...raw.tags],
    createdAt: now.toISOString(),
    interval: 1,
    ease: 2.5,
    reps: 0,
    correctCount: 0,
    due: todayKey(now),
    dueDate: now.getTime(),
    ratings: [],
  };
  if (Array.isArray(raw.options)) card.options = [...raw.options];
  delete card.stability;
  delete card.introducedOn;
  return card;
}

/** A card of an own deck file: every member kept, scheduling included, under a new id. */
export function restoredCard(raw: RawCard): Card {
  return { ...structuredClone(raw), id: newId(), type: normaliseCardType(raw.type) };
}

/** The cards the selected previews become, in preview order. */
export function cardsToAdd(source: ImportSource, selected: Iterable<number>, now: Date = new Date()): Card[] {
  return inPreviewOrder(selected, source.previews.length).map((index) => {
    const raw = source.rawCards?.[index];
    if (raw) return source.kind === "kivora" ? restoredCard(raw) : freshCard(raw, now);
    const preview = source.previews[index]!;
    return { ...newCard("basic", { dueToday: true, now }), front: preview.front, back: preview.back, tags: [...preview.tags] };
  });
}

/** The document with a new deck holding the selected cards; an empty name falls back to the source's. */
export function addToNewDeck(data: AppData, source: ImportSource, selected: Iterable<number>, newDeckName: string, now: Date = new Date()): AddOutcome {
  const cards = cardsToAdd(source, selected, now);
  if (cards.length === 0) return { ok: false, message: IMPORT_MESSAGES.selectOne };
  const name = newDeckName.trim() || source.sourceName.trim() || FALLBACK_DECK_NAME;
  const deck = newDeck({ ...source.deckLook, name, cards }, now);
  return { ok: true, data: withDeckAdded(data, deck), deckId: deck.id, toast: importMessages.added(cards.length) };
}

/** The document with the selected cards appended to an existing deck. */
export function addToExistingDeck(data: AppData, source: ImportSource, selected: Iterable<number>, deckId: string, now: Date = new Date()): AddOutcome {
  const cards = cardsToAdd(source, selected, now);
  if (cards.length === 0) return { ok: false, message: IMPORT_MESSAGES.selectOne };
  const deck = data.decks.find((stored) => stored.id === deckId);
  if (!deck) return { ok: false, message: IMPORT_MESSAGES.deckNotFound };
  return { ok: true, data: replaceDecks(data, { ...deck, cards: [...deck.cards, ...cards] }), deckId, toast: importMessages.added(cards.length) };
}

/** The "Add" button: the review's selection into its target. */
export function addSelectedCards(data: AppData, source: ImportSource, review: ReviewState, now: Date = new Date()): AddOutcome {
  return review.target === NEW_DECK
    ? addToNewDeck(data, source, review.selected, review.newDeckName, now)
    : addToExistingDeck(data, source, review.selected, review.target, now);
}
