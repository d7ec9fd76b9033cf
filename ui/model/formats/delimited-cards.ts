// Cards from delimited text. Two layouts are understood:
// - the typed layout of Kivora's own export, recognised by a "Type" column and
//   read by its column names (any order, missing columns read as empty);
// - plain two-column files: front and back, with an optional header row.
import { todayKey } from "../dates";
import { CARD_TYPES, DEFAULT_CODE_LANGUAGE } from "../cards/labels";
import { MC_LETTERS } from "../cards/correct-option";
import type { Card, CardType, McLetter } from "../types";
import { detectDelimiter, readDelimited, type Delimiter } from "./delimited-read";
import { IMAGE_FRONT } from "./export-columns";

/** What the import screen shows for one found card. */
export interface PreviewRow {
  front: string;
  back: string;
  tags: string[];
}

/** A card as a reader found it: every member but the id, which it gets when added. */
export type RawCard = Omit<Card, "id">;

/** The cards of a file: previews, and when the layout carries types, one raw card per preview. */
export interface FoundCards {
  previews: PreviewRow[];
  rawCards: RawCard[] | null;
}

/** First fields of a two-column file that mark it as a header row. */
const HEADER_WORDS = new Set(["front", "question", "term"]);

const isBlank = (text: string): boolean => text.trim() === "";
const isBlankRow = (row: readonly string[]): boolean => row.every(isBlank);

/** A header cell as the typed layout matches it: lower case, without any white space. */
const headerKey = (cell: string): string => cell.toLowerCase().replace(/\s+/g, "");

/** The type named in a file; anything but the seven ids is "basic". */
export function normaliseCardType(value: unknown): CardType {
  const id = typeof value === "string" ? value.trim().toLowerCase() : "";
  return (CARD_TYPES as readonly string[]).includes(id) ? (id as CardType) : "basic";
}

/** True when the header row has a "type" column, the mark of the typed layout. */
export function isTypedHeader(header: readonly string[]): boolean {
  return header.some((cell) => headerKey(cell) === "type");
}

/** The members a card read from a file starts with: never reviewed, due today. */
export function importedCardBase(type: CardType, now: Date): RawCard {
  return {
    type,
    front: "",
    back: "",
    tags: [],
    createdAt: now.toISOString(),
    due: todayKey(now),
    dueDate: now.getTime(),
    interval: 1,
    ease: 2.5,
    reps: 0,
    correctCount: 0,
    ratings: [],
  };
}

const parseTrueFalse = (value: string): boolean | null => {
  const word = value.trim().toLowerCase();
  return word === "true" ? true : word === "false" ? false : null;
};

/**
 * The card of one typed row and what its preview shows, or null when the row
 * has no question to ask (an image row needs a caption or an image).
 */
function typedRow(col: (name: string) => string, now: Date): { card: RawCard; preview: PreviewRow } | null {
  const type = normaliseCardType(col("type"));
  const card = importedCardBase(type, now);
  card.front = col("front");
  card.back = col("back");
  card.tags = col("tags").split(";").map((tag) => tag.trim()).filter((tag) => tag !== "");
  let previewFront = card.front;

  switch (type) {
    case "cloze": {
      const clozeText = col("clozetext");
      card.text = isBlank(clozeText) ? card.front : clozeText;
      card.front = card.text;
      // A cloze card keeps its answers in the text; the Back column only lists them.
      card.back = "";
      previewFront = card.text;
      break;
    }
    case "mc": {
      const options = col("mcoptions");
      const letter = col("mccorrect").trim().toUpperCase();
      const correctAnswer: McLetter = (MC_LETTERS as readonly string[]).includes(letter) ? (letter as McLetter) : "A";
      card.question = card.front;
      card.options = isBlank(options) ? ["", "", "", ""] : options.split("|");
      card.correctAnswer = correctAnswer;
      card.correct = MC_LETTERS.indexOf(correctAnswer);
      if (isBlank(card.back)) card.back = card.options[card.correct] ?? "";
      previewFront = card.question;
      break;
    }
    case "tf": {
      // Absent means true; the Back column says it too when TFAnswer is missing.
      const answer = parseTrueFalse(col("tfanswer")) ?? parseTrueFalse(card.back) ?? true;
      card.statement = card.front;
      card.answer = answer;
      card.back = answer ? "True" : "False";
      previewFront = card.statement;
      break;
    }
    case "code": {
      const language = col("codelang").trim();
      card.language = language === "" ? DEFAULT_CODE_LANGUAGE : language;
      break;
    }
    case "image": {
      // The caption is both faces' text; the export writes a placeholder as Front.
      const front = card.front.trim() === IMAGE_FRONT ? "" : card.front;
      const caption = isBlank(card.back) ? front : card.back;
      card.front = card.back = previewFront = caption;
      const image = col("imagedata").trim();
      if (image !== "") card.imageData = card.imageUrl = image;
      if (isBlank(caption) && image === "") return null;
      return { card, preview: { front: caption, back: caption, tags: [...card.tags] } };
    }
  }
  if (isBlank(previewFront)) return null;
  return { card, preview: { front: previewFront, back: card.back === "" ? col("back") : card.back, tags: [...card.tags] } };
}

/**
 * The cards of typed rows: `rows[0]` is the header, blank rows are skipped, and
 * the progress columns are ignored, so every card starts new.
 */
export function readTypedRows(rows: readonly (readonly string[])[], now: Date = new Date()): FoundCards {
  const columns = new Map<string, number>();
  (rows[0] ?? []).forEach((cell, index) => {
    const key = headerKey(cell);
    if (!columns.has(key)) columns.set(key, index);
  });
  const previews: PreviewRow[] = [];
  const rawCards: RawCard[] = [];
  for (let r = 1; r < rows.length; r++) {
    const row = rows[r]!;
    if (isBlankRow(row)) continue;
    const col = (name: string): string => {
      const index = columns.get(name);
      return index === undefined ? "" : (row[index] ?? "");
    };
    const found = typedRow(col, now);
    if (!found) continue;
    previews.push(found.preview);
    rawCards.push(found.card);
  }
  return { previews, rawCards };
}

/** Previews of two-column rows: header rows and rows without both sides are skipped. */
export function twoColumnPreviews(rows: readonly (readonly string[])[]): PreviewRow[] {
  const previews: PreviewRow[] = [];
  for (const row of rows) {
    if (row.length < 2) continue;
    const front = row[0]!.trim();
    const back = row[1]!.trim();
    if (front === "" || back === "" || HEADER_WORDS.has(front.toLowerCase())) continue;
    previews.push({ front, back, tags: [] });
  }
  return previews;
}

/** Previews of a plain two-column file (comma or tab). */
export function parseTwoColumnRows(text: string): PreviewRow[] {
  return twoColumnPreviews(readDelimited(text, detectDelimiter(text)));
}

/**
 * The import screen's reading of delimited text: the typed layout when the
 * header names a "Type" column, two columns otherwise. Null when nothing was
 * found; a file of one line never gives cards.
 */
export function parseDelimitedText(text: string, now: Date = new Date()): FoundCards | null {
  const rows = readDelimited(text, detectDelimiter(text)).filter((row) => !isBlankRow(row));
  if (rows.length < 2) return null;
  const found = isTypedHeader(rows[0]!) ? readTypedRows(rows, now) : { previews: twoColumnPreviews(rows), rawCards: null };
  return found.previews.length > 0 ? found : null;
}

/**
 * The deck screen's delimiter, from the first line that is not blank: a tab
 * when it holds one, else a semicolon when it holds one, else a comma.
 */
export function detectDeckDelimiter(text: string): Delimiter {
  const firstLine = text.split(/\r?\n|\r/).find((line) => !isBlank(line)) ?? "";
  return firstLine.includes("\t") ? "\t" : firstLine.includes(";") ? ";" : ",";
}

/** A side of a two-column row on the deck screen: trimmed, and out of one matching pair of quotes. */
function deckCell(cell: string): string {
  const text = cell.trim();
  const first = text[0];
  if (text.length >= 2 && (first === '"' || first === "'") && text.endsWith(first)) return text.slice(1, -1);
  return text;
}

/**
 * The deck screen's reading of delimited text, with no preview: the typed
 * layout when the first row names a "Type" column, otherwise front and back
 * from the first two fields of every row with a front (no header is looked for).
 */
export function parseDeckDelimitedText(text: string, now: Date = new Date()): RawCard[] {
  const rows = readDelimited(text, detectDeckDelimiter(text)).filter((row) => !isBlankRow(row));
  if (rows.length > 0 && isTypedHeader(rows[0]!)) return readTypedRows(rows, now).rawCards ?? [];
  const cards: RawCard[] = [];
  for (const row of rows) {
    if (row.length < 2) continue;
    const front = deckCell(row[0]!);
    if (front === "") continue;
    cards.push({ ...importedCardBase("basic", now), front, back: deckCell(row[1]!) });
  }
  return cards;
}
