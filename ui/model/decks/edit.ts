// Saving edits of cards and decks. Validated fields are laid over the stored
// record; an optional member the edit cleared is removed, not kept at its old value.
import { DECK_ICONS, DEFAULT_DECK_ICON, DEFAULT_ICON_COLOUR } from "../defaults";
import { DECK_NAME_MAX, newCard } from "../factories";
import type { Card, Deck } from "../types";
import type { CardFields } from "../cards/validate";

/**
 * The card with the fields laid over it. Members of other types and the
 * scheduling, flag and id stay; a field given as `undefined` is removed.
 */
export function applyCardEdit(card: Card, fields: CardFields): Card {
  const next: Record<string, unknown> = { ...card };
  for (const [member, value] of Object.entries(fields)) {
    if (value === undefined) delete next[member];
    else next[member] = Array.isArray(value) ? [...value] : value;
  }
  return next as unknown as Card;
}

/** A new card from the editor: a fresh, due-now card of the type with the fields laid over it. */
export function cardFromFields(fields: CardFields, now: Date = new Date()): Card {
  return applyCardEdit(newCard(fields.type, { now }), fields);
}

/** What the create and edit dialogs hold. */
export interface DeckFormValues {
  name: string;
  subject: string;
  description: string;
  /** An icon name, or an older deck's emoji text kept unchanged. */
  emoji: string;
  iconColor: string;
}

/** The dialog's values of a stored deck. */
export function deckFormValues(deck: Deck): DeckFormValues {
  return {
    name: deck.name ?? "",
    subject: deck.subject ?? "",
    description: deck.description ?? "",
    emoji: deck.emoji,
    iconColor: deck.iconColor ?? DEFAULT_ICON_COLOUR,
  };
}

/**
 * The deck screen's own dialog starts from the stored deck too, but shows an
 * older deck's emoji as the default icon, since its icon grid offers only names.
 */
export function deckScreenFormValues(deck: Deck): DeckFormValues {
  const values = deckFormValues(deck);
  return (DECK_ICONS as readonly string[]).includes(values.emoji) ? values : { ...values, emoji: DEFAULT_DECK_ICON };
}

/** The name field's text cut to 50 characters (not UTF-16 units, so no emoji is split). */
export const cutDeckName = (text: string): string => {
  const characters = [...text];
  return characters.length > DECK_NAME_MAX ? characters.slice(0, DECK_NAME_MAX).join("") : text;
};

/** The name field's counter: "12 / 50". */
export const deckNameCounter = (text: string): string => `${[...text].length} / ${DECK_NAME_MAX}`;

/** A submit is taken only with a name that is not blank. */
export const deckFormSubmittable = (values: Pick<DeckFormValues, "name">): boolean => values.name.trim() !== "";

const boundedName = (name: string): string => cutDeckName(name.trim());

/**
 * A copy of the deck carrying the dialog's values: the trimmed name, icon and
 * colour, and the trimmed subject and description, each removed when empty.
 * Null when the name is empty (the dialog ignores the submit).
 */
export function applyDeckEdit(deck: Deck, values: DeckFormValues): Deck | null {
  const name = boundedName(values.name);
  if (name === "") return null;
  const next: Deck = { ...deck, name, emoji: values.emoji, iconColor: values.iconColor };
  const subject = values.subject.trim();
  const description = values.description.trim();
  if (subject) next.subject = subject;
  else delete next.subject;
  if (description) next.description = description;
  else delete next.description;
  return next;
}

/** True when the dialog's values differ from the stored deck, comparing trimmed texts. */
export function deckFormChanged(deck: Deck, values: DeckFormValues): boolean {
  const stored = deckFormValues(deck);
  return (
    boundedName(values.name) !== stored.name.trim() ||
    values.subject.trim() !== stored.subject.trim() ||
    values.description.trim() !== stored.description.trim() ||
    values.emoji !== stored.emoji ||
    values.iconColor !== stored.iconColor
  );
}
