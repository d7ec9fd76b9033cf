// Cards from delimited text. Two layouts are understood:
// - the typed layout of Kivora's own export, recognised by a "Type" column and
//   read by its column names (any order, missing columns read as empty);
// - plain two-column files: front and back, with an optional header row.
import { todayKey } from "../dates";
import { CARD_TYPES, DEFAULT_CODE_LANGUAGE } from "../cards/labels";
import { MC_LETTERS } from "../cards/correct-option";
import type { Card, CardType, McLetter } from "../types";
import { detectDelimiter, forEachRow, readDelimited, type Delimiter } from "./delimited-read";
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

const NOT_SPACE = /\S/;
const isBlank = (text: string): boolean => !NOT_SPACE.test(text);
const isBlankRow = (row: readonly string[]): boolean => row.every(isBlank);

/** A header cell as the typed layout matches it: lower case, without any white space. */
const headerKey = (cell: string): string => cell.toLowerCase().replace(/\s+/g, "");

const CARD_TYPE_IDS: ReadonlySet<string> = new Set(CARD_TYPES);

/** The type named in a file, any case, spaces around; anything but the seven ids is "basic". */
export function normaliseCardType(value: unknown): CardType {
  if (typeof value !== "string") return "basic";
  if (CARD_TYPE_IDS.has(value)) return value as CardType;
  const id = value.trim().toLowerCase();
  return CARD_TYPE_IDS.has(id) ? (id as CardType) : "basic";
}

/** True when the header row has a "type" column, the mark of the typed layout. */
export function isTypedHeader(header: readonly string[]): boolean {
  return header.some((cell) => headerKey(cell) === "type");
}

/** The moment of a reading, in the forms the cards it makes store; taken once per file. */
export interface ImportStamp {
  createdAt: string;
  due: string;
  dueDate: number;
}

export const importStamp = (now: Date): ImportStamp => ({ createdAt: now.toISOString(), due: todayKey(now), dueDate: now.getTime() });

/** The members a card read from a file starts with: never reviewed, due today. */
export function importedCardBase(type: CardType, stamp: ImportStamp): RawCard {
  return {
    type,
    front: "",
    back: "",
    tags: [],
    createdAt: stamp.createdAt,
    due: stamp.due,
    dueDate: stamp.dueDate,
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

/** The columns of the typed layout that the reader uses, by their header key. */
const TYPED_COLUMNS = ["type", "front", "back", "tags", "clozetext", "mcoptions", "mccorrect", "tfanswer", "codelang", "imagedata"] as const;
type ColumnIndexes = Record<(typeof TYPED_COLUMNS)[number], number>;

/** The field at `index`, "" for a missing column (-1) or a short row. */
const cell = (row: readonly string[], index: number): string => (index < 0 ? "" : (row[index] ?? ""));

function splitTags(text: string): string[] {
  const tags: string[] = [];
  if (text === "") return tags;
  for (const piece of text.split(";")) {
    const tag = piece.trim();
    if (tag !== "") tags.push(tag);
  }
  return tags;
}

/**
 * The card of one typed row, with `front` holding what its preview shows; null
 * when the row has no question to ask (an image row needs a caption or an image).
 */
function typedRow(row: readonly string[], at: ColumnIndexes, stamp: ImportStamp): RawCard | null {
  const type = normaliseCardType(cell(row, at.type));
  const card = importedCardBase(type, stamp);
  card.front = cell(row, at.front);
  card.back = cell(row, at.back);
  card.tags = splitTags(cell(row, at.tags));

  switch (type) {
    case "cloze": {
      const clozeText = cell(row, at.clozetext);
      card.text = card.front = isBlank(clozeText) ? card.front : clozeText;
      // A cloze card keeps its answers in the text; the Back column only lists them.
      card.back = "";
      break;
    }
    case "mc": {
      const options = cell(row, at.mcoptions);
      const letter = cell(row, at.mccorrect).trim().toUpperCase();
      const correctAnswer: McLetter = (MC_LETTERS as readonly string[]).includes(letter) ? (letter as McLetter) : "A";
      card.question = card.front;
      card.options = isBlank(options) ? ["", "", "", ""] : options.split("|");
      card.correctAnswer = correctAnswer;
      card.correct = MC_LETTERS.indexOf(correctAnswer);
      if (isBlank(card.back)) card.back = card.options[card.correct] ?? "";
      break;
    }
    case "tf": {
      // Absent means true; the Back column says it too when TFAnswer is missing.
      const answer = parseTrueFalse(cell(row, at.tfanswer)) ?? parseTrueFalse(card.back) ?? true;
      card.statement = card.front;
      card.answer = answer;
      card.back = answer ? "True" : "False";
      break;
    }
    case "code": {
      const language = cell(row, at.codelang).trim();
      card.language = language === "" ? DEFAULT_CODE_LANGUAGE : language;
      break;
    }
    case "image": {
      // The caption is both faces' text; the export writes a placeholder as Front.
      const front = card.front.trim() === IMAGE_FRONT ? "" : card.front;
      card.front = card.back = isBlank(card.back) ? front : card.back;
      const image = cell(row, at.imagedata).trim();
      if (image !== "") card.imageData = card.imageUrl = image;
      return isBlank(card.front) && image === "" ? null : card;
    }
  }
  return isBlank(card.front) ? null : card;
}

/** Takes rows one at a time and gives the cards found in them. */
interface RowCollector {
  take(row: readonly string[]): void;
  result(): FoundCards;
}

/** Cards of the typed layout under `header`; blank rows and rows without a question are skipped. */
function typedCollector(header: readonly string[], now: Date): RowCollector {
  const keys = header.map(headerKey);
  const at = Object.fromEntries(TYPED_COLUMNS.map((name) => [name, keys.indexOf(name)])) as ColumnIndexes;
  const stamp = importStamp(now);
  const previews: PreviewRow[] = [];
  const rawCards: RawCard[] = [];
  return {
    take(row) {
      if (isBlankRow(row)) return;
      const card = typedRow(row, at, stamp);
      if (!card) return;
      // A cloze card's preview shows the answers the Back column lists.
      previews.push({ front: card.front, back: card.back === "" ? cell(row, at.back) : card.back, tags: card.tags });
      rawCards.push(card);
    },
    result: () => ({ previews, rawCards }),
  };
}

/** Previews of two-column rows: header rows and rows without both sides are skipped. */
function twoColumnCollector(): RowCollector {
  const previews: PreviewRow[] = [];
  return {
    take(row) {
      if (row.length < 2) return;
      const front = row[0]!.trim();
      const back = row[1]!.trim();
      if (front === "" || back === "" || HEADER_WORDS.has(front.toLowerCase())) return;
      previews.push({ front, back, tags: [] });
    },
    result: () => ({ previews, rawCards: null }),
  };
}

/**
 * The cards of typed rows: `rows[0]` is the header, blank rows are skipped, and
 * the progress columns are ignored, so every card starts new.
 */
export function readTypedRows(rows: readonly (readonly string[])[], now: Date = new Date()): FoundCards {
  const collector = typedCollector(rows[0] ?? [], now);
  for (let r = 1; r < rows.length; r++) collector.take(rows[r]!);
  return collector.result();
}

/** Previews of a plain two-column file (comma or tab). */
export function parseTwoColumnRows(text: string): PreviewRow[] {
  const collector = twoColumnCollector();
  forEachRow(text, detectDelimiter(text), (row) => collector.take(row));
  return collector.result().previews;
}

/**
 * The import screen's reading of delimited text: the typed layout when the
 * header names a "Type" column, two columns otherwise. Null when nothing was
 * found; a file of one line never gives cards. Rows are read as they come,
 * so a large file is never held as rows all at once.
 */
export function parseDelimitedText(text: string, now: Date = new Date()): FoundCards | null {
  const reading: { collector: RowCollector | null; rows: number } = { collector: null, rows: 0 };
  forEachRow(text, detectDelimiter(text), (row) => {
    if (isBlankRow(row)) return;
    reading.rows++;
    if (reading.collector) reading.collector.take(row);
    else if (isTypedHeader(row)) reading.collector = typedCollector(row, now);
    else (reading.collector = twoColumnCollector()).take(row);
  });
  if (reading.rows < 2 || !reading.collector) return null;
  const found = reading.collector.result();
  return found.previews.length > 0 ? found : null;
}

/**
 * The deck screen's delimiter, from the first line that is not blank: a tab
 * when it holds one, else a semicolon when it holds one, else a comma.
 */
export function detectDeckDelimiter(text: string): Delimiter {
  const lineBreak = /\r\n|\n|\r/g;
  let start = 0;
  let firstLine = "";
  while (start <= text.length) {
    const found = lineBreak.exec(text);
    const line = text.slice(start, found ? found.index : text.length);
    if (!isBlank(line)) {
      firstLine = line;
      break;
    }
    if (!found) break;
    start = lineBreak.lastIndex;
  }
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
  const stamp = importStamp(now);
  const cards: RawCard[] = [];
  for (const row of rows) {
    if (row.length < 2) continue;
    const front = deckCell(row[0]!);
    if (front === "") continue;
    cards.push({ ...importedCardBase("basic", stamp), front, back: deckCell(row[1]!) });
  }
  return cards;
}
