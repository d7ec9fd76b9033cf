// Checking a typed answer against a card: the blanks of a cloze card matched
// one to one, or the answer side of any other card, whole or one of its parts.
import { clozeAnswers } from "../cards/cloze";
import type { Card } from "../types";

/** The marks that split one answer into several: "colour, color", "heart/blood". */
const SEPARATORS = /[,;/]/;

/** The mini-markdown marks a card's text may carry: code spans, bold, italics. */
function withoutMarks(text: string): string {
  return text
    .replace(/`([^`]+)`/g, "$1")
    .replace(/\*\*([^\n]+?)\*\*/g, "$1")
    .replace(/\*([^\n]+?)\*/g, "$1");
}

/**
 * The form two answers are compared in: lower-case, with every run of white
 * space (a line break inside a blank too) as one space, and without markdown
 * marks, so that "**Paris**" on the card takes "paris" typed. Text that is
 * equal as stored is equal in this form as well.
 */
function comparable(text: string): string {
  return withoutMarks(text.toLowerCase().replace(/\s+/g, " ").trim()).trim();
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** The parts of a text split at the separators, trimmed, without empty ones. */
function parts(value: string): string[] {
  return value
    .split(SEPARATORS)
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

function clozeBlanks(card: Card): string[] {
  return clozeAnswers(card.text || text(card.front));
}

/** The stored text of a card's answer side: `front` for a reverse card, `back` otherwise. */
function answerSide(card: Card): string {
  return text(card.type === "reverse" ? card.front : card.back);
}

/** True when a typed answer can ever be right: the card has answer text, or complete blanks. */
export function canCheckTyped(card: Card): boolean {
  switch (card.type ?? "basic") {
    case "mc":
    case "tf":
    case "code":
      return false;
    case "cloze": {
      const blanks = clozeBlanks(card);
      return blanks.length > 0 && blanks.every((blank) => comparable(blank) !== "");
    }
    default:
      return comparable(answerSide(card)) !== "";
  }
}

/** The placeholder of the answer field. */
export function typedPlaceholder(card: Card): string {
  const blanks = card.type === "cloze" ? clozeBlanks(card).length : 0;
  return blanks > 1 ? `Type all ${blanks} answers, separated by commas...` : "Type and press Enter...";
}

/** True when the same texts appear on both sides as often, in any order. */
function sameMultiset(left: string[], right: string[]): boolean {
  if (left.length !== right.length) return false;
  const counts = new Map<string, number>();
  for (const item of left) counts.set(item, (counts.get(item) ?? 0) + 1);
  for (const item of right) {
    const count = counts.get(item) ?? 0;
    if (count === 0) return false;
    counts.set(item, count - 1);
  }
  return true;
}

function checkCloze(blanks: string[], typed: string): boolean {
  if (blanks.length === 0) return false;
  if (blanks.length === 1) return comparable(typed) === comparable(blanks[0] ?? "");
  return sameMultiset(parts(typed).map(comparable), blanks.map(comparable));
}

/**
 * True when the typed answer is right. Cloze cards need every blank answered,
 * in any order, each answer used once; other cards take the whole answer side
 * or any one of its parts.
 */
export function checkTypedAnswer(card: Card, typed: string): boolean {
  const answer = comparable(typed);
  if (answer === "") return false;
  if (card.type === "cloze") return checkCloze(clozeBlanks(card), typed);
  const expected = answerSide(card);
  const accepted = [expected, ...parts(expected), ...parts(withoutMarks(expected))].map(comparable);
  return accepted.includes(answer);
}
