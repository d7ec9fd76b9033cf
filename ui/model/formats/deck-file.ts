// Kivora deck files: one deck as indented JSON, every card with all its members,
// so that a deck restored from the file keeps its progress.
//
// A file may come from anywhere, so reading checks it: entries of the card list
// that are not objects are skipped, known members of the wrong type take their
// defaults (or go, when optional), and members the program does not know are
// kept as they are.
import { MC_LETTERS } from "../cards/correct-option";
import type { Deck } from "../types";
import { normaliseCardType, type RawCard } from "./delimited-cards";

export const DECK_FILE_MESSAGES = {
  notJson: "Not a valid Kivora file",
  notDeck: "Not a valid Kivora deck file",
} as const;

/** A deck as a file describes it: its look for a new deck, and its checked cards. */
export interface DeckFileDeck {
  name: string;
  emoji?: string;
  iconColor?: string;
  colour?: string;
  subject?: string;
  description?: string;
  cards: RawCard[];
}

export type DeckFileRead = { ok: true; deck: DeckFileDeck } | { ok: false; message: string };
export type DeckFileCardsRead = { ok: true; cards: RawCard[] } | { ok: false; message: string };

const DECK_LOOK = ["emoji", "iconColor", "colour", "subject", "description"] as const;

/** The file's text: version 1, the deck's look, `exportedAt` now, and its cards exactly as stored. */
export function writeDeckFile(deck: Deck, now: Date = new Date()): string {
  const file = {
    version: 1,
    name: deck.name,
    emoji: deck.emoji,
    iconColor: deck.iconColor,
    colour: deck.colour,
    subject: deck.subject,
    description: deck.description,
    createdAt: deck.createdAt,
    exportedAt: now.toISOString(),
    cardCount: deck.cards.length,
    cards: deck.cards,
  };
  // Members that are undefined drop out of the text; nulls stay.
  return JSON.stringify(file, null, 2);
}

type JsonObject = Record<string, unknown>;

const isObject = (value: unknown): value is JsonObject =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function parseObject(text: string): JsonObject | null | undefined {
  try {
    const value: unknown = JSON.parse(text);
    return isObject(value) ? value : null;
  } catch {
    return undefined;
  }
}

/** The import screen's reading: the text must be JSON with a non-empty `name` and a `cards` list. */
export function readDeckFile(text: string, now: Date = new Date()): DeckFileRead {
  const file = parseObject(text);
  if (file === undefined) return { ok: false, message: DECK_FILE_MESSAGES.notJson };
  if (file === null || typeof file.name !== "string" || file.name.trim() === "" || !Array.isArray(file.cards)) {
    return { ok: false, message: DECK_FILE_MESSAGES.notDeck };
  }
  const deck: DeckFileDeck = { name: file.name, cards: checkCards(file.cards, now) };
  for (const member of DECK_LOOK) {
    const value = file[member];
    if (typeof value === "string") deck[member] = value;
  }
  return { ok: true, deck };
}

/** The deck screen's reading: only the `cards` list matters. */
export function readDeckFileCards(text: string, now: Date = new Date()): DeckFileCardsRead {
  const file = parseObject(text);
  if (!file || !Array.isArray(file.cards)) return { ok: false, message: DECK_FILE_MESSAGES.notDeck };
  return { ok: true, cards: checkCards(file.cards, now) };
}

function checkCards(entries: readonly unknown[], now: Date): RawCard[] {
  const cards: RawCard[] = [];
  for (const entry of entries) if (isObject(entry)) cards.push(checkCard(entry, now));
  return cards;
}

const DATE_KEY = /^\d{4}-\d{2}-\d{2}$/;
const isString = (value: unknown): value is string => typeof value === "string";
const isNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const isCount = (value: unknown): value is number => isNumber(value) && value >= 0;
const isDateKey = (value: unknown): value is string => isString(value) && DATE_KEY.test(value);

/** Members every card has: the check, and the default that replaces an absent or wrong value. */
const REQUIRED: Record<string, [check: (value: unknown) => boolean, fallback: (now: Date) => unknown]> = {
  front: [isString, () => ""],
  back: [isString, () => ""],
  createdAt: [isString, (now) => now.toISOString()],
  interval: [isCount, () => 1],
  ease: [isNumber, () => 2.5],
  reps: [isCount, () => 0],
  correctCount: [isCount, () => 0],
};

/** Optional members: a value that fails its check is removed. */
const OPTIONAL: Record<string, (value: unknown) => boolean> = {
  due: (value) => value === null || isDateKey(value),
  dueDate: isNumber,
  flagged: (value) => typeof value === "boolean",
  stability: (value) => value === null || isNumber(value),
  fsrsDifficulty: (value) => value === null || isNumber(value),
  lastReview: isDateKey,
  introducedOn: isDateKey,
  text: isString,
  question: isString,
  statement: isString,
  language: isString,
  imageData: isString,
  imageUrl: isString,
  correct: (value) => isNumber(value) && Number.isInteger(value),
  answer: (value) => typeof value === "boolean" || isNumber(value),
};

/** One card of a file, checked; it has no id until it is added to a deck. */
export function checkCard(entry: JsonObject, now: Date = new Date()): RawCard {
  const card: JsonObject = { ...entry, type: normaliseCardType(entry.type) };
  delete card.id;
  for (const [member, [check, fallback]] of Object.entries(REQUIRED)) {
    if (!check(card[member])) card[member] = fallback(now);
  }
  for (const [member, check] of Object.entries(OPTIONAL)) {
    if (member in card && !check(card[member])) delete card[member];
  }
  card.tags = Array.isArray(entry.tags) ? entry.tags.filter(isString) : [];
  card.ratings = Array.isArray(entry.ratings) ? entry.ratings.filter(isNumber) : [];
  if ("options" in card) {
    if (Array.isArray(entry.options)) card.options = entry.options.map((option) => (isString(option) ? option : ""));
    else delete card.options;
  }
  if ("correctAnswer" in card) {
    const letter = isString(entry.correctAnswer) ? entry.correctAnswer.trim().toUpperCase() : "";
    if ((MC_LETTERS as readonly string[]).includes(letter)) card.correctAnswer = letter;
    else delete card.correctAnswer;
  }
  return card as unknown as RawCard;
}

