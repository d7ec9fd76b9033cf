// The columns of the CSV and TSV exports: one row per card, its Front and Back
// as a spreadsheet reader would expect, then the members of each card type and
// the card's progress.
import { clozeAnswers } from "../cards/cloze";
import { correctIndex, MC_LETTERS } from "../cards/correct-option";
import { cardTypeOf } from "../cards/labels";
import type { Card, Deck } from "../types";
import type { Delimiter } from "./delimited-read";
import { writeDelimited } from "./delimited-write";

/** The header names after the optional "Deck" column. */
export const CARD_COLUMNS = [
  "Type", "Front", "Back", "ClozeText", "MCOptions", "MCCorrect", "TFAnswer",
  "CodeLang", "ImageData", "Tags", "Interval", "Ease", "Reps", "Correct", "Due",
] as const;

/** What the export writes as an image card's Front, which holds no text of its own. */
export const IMAGE_FRONT = "Image card";

const str = (value: unknown): string => (typeof value === "string" ? value : "");
const num = (value: unknown, absent: number): number => (typeof value === "number" && Number.isFinite(value) ? value : absent);
const tfLabel = (card: Card): "True" | "False" => (card.answer === false ? "False" : "True");

/** The right option's text of a multiple-choice card, else its stored back. */
function mcBack(card: Card): string {
  const options = Array.isArray(card.options) ? card.options : [];
  return str(options[correctIndex(card)]) || str(card.back);
}

/** The letter of the MCCorrect column: the stored letter as it stands, else that of an older index. */
function mcCorrectColumn(card: Card): string {
  const letter: unknown = card.correctAnswer;
  if (typeof letter === "string" && letter !== "") return letter;
  const index = [card.correct, card.answer].find((value) => typeof value === "number");
  return MC_LETTERS[index as number] ?? "";
}

/**
 * The Front column. A code card writes its whole code (line breaks are quoted),
 * so that the export reads back as the same card.
 */
export function exportFront(card: Card): string {
  switch (cardTypeOf(card)) {
    case "image":
      return IMAGE_FRONT;
    case "tf":
      return str(card.statement) || str(card.front);
    case "mc":
      return str(card.question) || str(card.front);
    case "cloze":
      return str(card.text) || str(card.front);
    default:
      return str(card.front);
  }
}

/** The Back column. */
export function exportBack(card: Card): string {
  switch (cardTypeOf(card)) {
    case "tf":
      return tfLabel(card);
    case "mc":
      return mcBack(card);
    case "cloze":
      return clozeAnswers(str(card.text) || str(card.front)).join("; ");
    default:
      return str(card.back);
  }
}

function cardRow(card: Card): string[] {
  const type = cardTypeOf(card);
  const due = str(card.due);
  return [
    type,
    exportFront(card),
    exportBack(card),
    type === "cloze" ? str(card.text) : "",
    type === "mc" && Array.isArray(card.options) ? card.options.map(str).join("|") : "",
    type === "mc" ? mcCorrectColumn(card) : "",
    type === "tf" ? tfLabel(card) : "",
    type === "code" ? str(card.language) : "",
    type === "image" ? str(card.imageData) || str(card.imageUrl) : "",
    Array.isArray(card.tags) ? card.tags.map(str).join(";") : "",
    String(num(card.interval, 0)),
    num(card.ease, 2.5).toFixed(2),
    String(num(card.reps, 0)),
    String(num(card.correctCount, 0)),
    due === "" ? "New" : due,
  ];
}

/** The header row of an export, with or without the leading "Deck" column. */
export function exportHeader(withDeck: boolean): string[] {
  return withDeck ? ["Deck", ...CARD_COLUMNS] : [...CARD_COLUMNS];
}

/**
 * The header and one row per card. The "Deck" column comes first exactly when
 * a deck name is given.
 */
export function cardsToDelimitedText(cards: readonly Card[], delimiter: Delimiter, deckName?: string): string {
  const rows = [exportHeader(deckName !== undefined)];
  for (const card of cards) rows.push(deckName === undefined ? cardRow(card) : [deckName, ...cardRow(card)]);
  return writeDelimited(rows, delimiter);
}

/** The all-decks export: the header with "Deck", then every card of every deck, in order. */
export function decksToDelimitedText(decks: readonly Pick<Deck, "name" | "cards">[], delimiter: Delimiter): string {
  const rows = [exportHeader(true)];
  for (const deck of decks) {
    for (const card of Array.isArray(deck.cards) ? deck.cards : []) rows.push([str(deck.name), ...cardRow(card)]);
  }
  return writeDelimited(rows, delimiter);
}
