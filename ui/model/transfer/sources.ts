// What a chosen file becomes on the import screen: the cards found in it, as
// preview rows with their raw cards, and the name the new deck would take.
import { cutDeckName } from "../decks/edit";
import { importedCardBase, importStamp, normaliseCardType, parseDelimitedText, type ImportStamp, type PreviewRow, type RawCard } from "../formats/delimited-cards";
import { readDeckFile } from "../formats/deck-file";
import { IMPORT_MESSAGES, capitalised } from "./texts";

export type ImportKind = "csv" | "anki" | "kivora";

/** What an own deck file brings for a new deck besides its cards. */
export interface DeckLook {
  emoji?: string;
  iconColor?: string;
  colour?: string;
  subject?: string;
  description?: string;
}

export interface ImportSource {
  kind: ImportKind;
  /** "CSV import", the Anki deck's name or the deck file's name; the new deck's name at first. */
  sourceName: string;
  previews: PreviewRow[];
  /** One per preview, in the same order; null when each preview becomes a basic card. */
  rawCards: RawCard[] | null;
  /** Only for own deck files. */
  deckLook: DeckLook | null;
}

export type SourceRead = { ok: true; source: ImportSource } | { ok: false; message: string };

const CSV_SOURCE_NAME = "CSV import";
const ANKI_SOURCE_NAME = "Anki import";

const fail = (message: string): SourceRead => ({ ok: false, message });
const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** Text from `pick_csv` or a dropped .csv/.tsv file. */
export function previewFromCsv(fileText: string, now: Date = new Date()): SourceRead {
  const found = parseDelimitedText(fileText, now);
  if (!found) return fail(IMPORT_MESSAGES.csvEmpty);
  return { ok: true, source: { kind: "csv", sourceName: CSV_SOURCE_NAME, ...found, deckLook: null } };
}

/**
 * The record of `parse_anki_decks` or `parse_dropped_apkg`: its error shown as
 * a message, or the cards of all its decks. A record of any other shape counts
 * as a failed reading.
 */
export function previewFromAnki(result: unknown, now: Date = new Date()): SourceRead {
  if (!isObject(result)) return fail(IMPORT_MESSAGES.ankiFailed);
  if ("error" in result) return fail(typeof result.error === "string" && result.error !== "" ? capitalised(result.error) : IMPORT_MESSAGES.ankiFailed);
  if (!Array.isArray(result.decks)) return fail(IMPORT_MESSAGES.ankiFailed);

  const decks = result.decks.filter(isObject);
  const stamp = importStamp(now);
  const previews: PreviewRow[] = [];
  const rawCards: RawCard[] = [];
  for (const deck of decks) {
    for (const entry of Array.isArray(deck.cards) ? deck.cards : []) {
      if (!isObject(entry)) continue;
      const card = ankiCard(entry, stamp);
      rawCards.push(card);
      previews.push({ front: card.type === "cloze" && card.text !== undefined ? card.text : card.front, back: card.back, tags: [...card.tags] });
    }
  }
  if (rawCards.length === 0) return fail(IMPORT_MESSAGES.ankiEmpty);
  const sourceName = cutDeckName(text(decks[0]?.name).trim()) || ANKI_SOURCE_NAME;
  return { ok: true, source: { kind: "anki", sourceName, previews, rawCards, deckLook: null } };
}

/** One card of an Anki result: its type, sides and tags; cloze cards keep their converted text. */
export function ankiCard(entry: Record<string, unknown>, stamp: ImportStamp): RawCard {
  const card = importedCardBase(normaliseCardType(entry.type), stamp);
  card.front = text(entry.front);
  card.back = text(entry.back);
  card.tags = Array.isArray(entry.tags) ? entry.tags.filter((tag): tag is string => typeof tag === "string") : [];
  if (card.type === "cloze" && typeof entry.text === "string") card.text = entry.text;
  return card;
}

/** Text from `pick_kivora_file` or a dropped .kivora file. */
export function previewFromDeckFile(fileText: string, now: Date = new Date()): SourceRead {
  const read = readDeckFile(fileText, now);
  if (!read.ok) return fail(read.message);
  const { name, cards, ...deckLook } = read.deck;
  if (cards.length === 0) return fail(IMPORT_MESSAGES.deckFileEmpty);
  const previews = cards.map((card) => ({
    front: [card.front, card.question, card.statement, card.text].find((side) => typeof side === "string" && side !== "") ?? "",
    back: card.back,
    tags: [...card.tags],
  }));
  return { ok: true, source: { kind: "kivora", sourceName: cutDeckName(name.trim()), previews, rawCards: cards, deckLook } };
}
