// Saving the deck screen's card editor into its deck: a new card is appended,
// an edited card gets the validated fields laid over its stored record.
import type { Deck } from "../types";
import type { CardEditorValues } from "../cards/editor-values";
import { validateCardFields } from "../cards/validate";
import { applyCardEdit, cardFromFields } from "./edit";

export type CardSaveResult =
  | { kind: "saved"; deck: Deck; cardId: string }
  | { kind: "invalid"; error: string }
  /** The card the editor was opened on is no longer in the deck: nothing is stored. */
  | { kind: "missing" };

/**
 * The deck after saving the editor's values, validated as the editor's current
 * type. `editingId` is the card being edited, or null for a new card.
 */
export function saveCardInDeck(deck: Deck, editingId: string | null, values: CardEditorValues, now: Date = new Date()): CardSaveResult {
  const validation = validateCardFields(values.type, values);
  if (!validation.ok) return { kind: "invalid", error: validation.error };
  if (editingId === null) {
    const card = cardFromFields(validation.fields, now);
    return { kind: "saved", deck: { ...deck, cards: [...deck.cards, card] }, cardId: card.id };
  }
  const index = deck.cards.findIndex((card) => card.id === editingId);
  const stored = deck.cards[index];
  if (!stored) return { kind: "missing" };
  const cards = [...deck.cards];
  cards[index] = applyCardEdit(stored, validation.fields);
  return { kind: "saved", deck: { ...deck, cards }, cardId: editingId };
}
