// The deck screen's import: every card a file holds goes straight into the
// current deck, with no preview. Spreadsheet and Anki cards arrive as new
// cards with no due day; deck-file cards keep their progress.
import { replaceDecks } from "../decks/document";
import { readDeckFileCards } from "../formats/deck-file";
import { parseDeckDelimitedText, type RawCard } from "../formats/delimited-cards";
import { newCard } from "../factories";
import type { AppData, Card } from "../types";
import { restoredCard } from "./add";
import { IMPORT_MESSAGES, importMessages } from "./texts";

/** What the deck screen's import dialog received from the host. */
export type DeckImportSource =
  /** Text from `pick_kivora_file`. */
  | { kind: "kivora"; text: string }
  /** Text from `pick_csv`. */
  | { kind: "csv"; text: string }
  /** The record of `parse_anki_decks`. */
  | { kind: "anki"; result: unknown };

/** A failure with nothing to say (a cancelled dialog) carries a null message. */
export type DeckImportOutcome = { ok: true; data: AppData; toast: string } | { ok: false; message: string | null };

/** The Anki reader's error for a package without a collection database. */
const NO_DATABASE = "No collection database found in apkg";
const CANCELLED = "cancelled";

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** A card found in a spreadsheet as the deck screen adds it: its content, new, with no due day. */
function undatedCard(raw: RawCard, now: Date): Card {
  const card: Card = { ...raw, ...newCard(raw.type, { now }), front: raw.front, back: raw.back, tags: [...raw.tags] };
  delete card.dueDate;
  return card;
}

type Found = { cards: Card[]; toast: string } | { message: string | null };

function fromDeckFile(fileText: string): Found {
  const read = readDeckFileCards(fileText);
  if (!read.ok) return { message: read.message };
  return { cards: read.cards.map(restoredCard), toast: importMessages.importedIntoDeck(read.cards.length) };
}

function fromDelimited(fileText: string, now: Date): Found {
  const cards = parseDeckDelimitedText(fileText, now).map((raw) => undatedCard(raw, now));
  if (cards.length === 0) return { message: IMPORT_MESSAGES.noValidRows };
  return { cards, toast: importMessages.importedIntoDeck(cards.length) };
}

/** Every note of the package as a basic card with its first two fields and tags. */
function fromAnki(result: unknown, now: Date): Found {
  if (!isObject(result)) return { message: importMessages.importFailed(IMPORT_MESSAGES.ankiFailed) };
  if ("error" in result) {
    const error = text(result.error);
    if (error === CANCELLED) return { message: null };
    if (error === NO_DATABASE) return { message: IMPORT_MESSAGES.notAnkiFile };
    return { message: importMessages.importFailed(error || IMPORT_MESSAGES.ankiFailed) };
  }
  if (!Array.isArray(result.decks)) return { message: importMessages.importFailed(IMPORT_MESSAGES.ankiFailed) };
  const cards: Card[] = [];
  for (const deck of result.decks.filter(isObject)) {
    for (const note of Array.isArray(deck.cards) ? deck.cards.filter(isObject) : []) {
      const front = text(note.front).trim();
      if (front === "") continue;
      const tags = Array.isArray(note.tags) ? note.tags.filter((tag): tag is string => typeof tag === "string" && tag !== "") : [];
      cards.push({ ...newCard("basic", { now }), front, back: text(note.back).trim(), tags });
    }
  }
  return { cards, toast: importMessages.ankiImportedIntoDeck(cards.length) };
}

/** The document with the file's cards appended to the deck, and the toast; or the message to show. */
export function importIntoDeck(data: AppData, deckId: string, source: DeckImportSource, now: Date = new Date()): DeckImportOutcome {
  const found =
    source.kind === "kivora" ? fromDeckFile(source.text) : source.kind === "csv" ? fromDelimited(source.text, now) : fromAnki(source.result, now);
  if ("message" in found) return { ok: false, message: found.message };
  const deck = data.decks.find((stored) => stored.id === deckId);
  if (!deck) return { ok: false, message: IMPORT_MESSAGES.deckNotFound };
  return { ok: true, data: replaceDecks(data, { ...deck, cards: [...deck.cards, ...found.cards] }), toast: found.toast };
}

