// New decks and cards in the shape every writer of the document uses.
import { DEFAULT_DECK_COLOUR, DEFAULT_DECK_ICON, DEFAULT_ICON_COLOUR } from "./defaults";
import { todayKey } from "./dates";
import { newId } from "./ids";
import type { Card, CardType, Deck } from "./types";

export const DECK_NAME_MAX = 50;

export interface NewCardOptions {
  /**
   * Cards from imports and generation are due today and carry the creation
   * instant as `dueDate`; cards from the editor are simply due (no due day).
   */
  dueToday?: boolean;
  now?: Date;
}

/** An empty card of `type`, never reviewed. The caller fills its content. */
export function newCard(type: CardType = "basic", options: NewCardOptions = {}): Card {
  const now = options.now ?? new Date();
  const card: Card = {
    id: newId(),
    type,
    front: "",
    back: "",
    tags: [],
    createdAt: now.toISOString(),
    due: null,
    interval: 1,
    ease: 2.5,
    reps: 0,
    correctCount: 0,
    ratings: [],
  };
  if (options.dueToday) {
    card.due = todayKey(now);
    card.dueDate = now.getTime();
  }
  return card;
}

export interface NewDeckFields {
  name: string;
  emoji?: string;
  iconColor?: string;
  colour?: string;
  subject?: string;
  description?: string;
  cards?: Card[];
}

/** A deck with a fresh id; the name is trimmed and cut to 50 characters, empty texts are left out. */
export function newDeck(fields: NewDeckFields, now: Date = new Date()): Deck {
  const deck: Deck = {
    id: newId(),
    name: [...fields.name.trim()].slice(0, DECK_NAME_MAX).join(""),
    emoji: fields.emoji || DEFAULT_DECK_ICON,
    iconColor: fields.iconColor ?? DEFAULT_ICON_COLOUR,
    colour: fields.colour || DEFAULT_DECK_COLOUR,
    cards: fields.cards ?? [],
    createdAt: now.toISOString(),
    lastStudied: null,
    streak: 0,
  };
  const subject = fields.subject?.trim();
  if (subject) deck.subject = subject;
  const description = fields.description?.trim();
  if (description) deck.description = description;
  return deck;
}
