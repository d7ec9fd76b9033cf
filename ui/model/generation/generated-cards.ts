// Cards as the generation service returns them, and what the interface makes
// of them: only elements that pass the card editors' own validation are kept,
// each side shown in the review list, and the conversion into stored cards.
import { clozeAnswers, clozePattern } from "../cards/cloze";
import { MC_LETTERS } from "../cards/correct-option";
import { emptyEditorValues, type CardEditorValues, type McOptions } from "../cards/editor-values";
import { CODE_LANGUAGES, DEFAULT_CODE_LANGUAGE } from "../cards/labels";
import { validateCardFields, type CardFields, type CardValidation } from "../cards/validate";
import { newCard } from "../factories";
import type { Card, McLetter } from "../types";

export type GeneratedCard =
  | { type: "basic" | "reverse"; front: string; back: string }
  | { type: "cloze"; text: string }
  | { type: "tf"; statement: string; answer: boolean }
  | { type: "mc"; question: string; options: string[]; answer: number }
  /** `question` holds the code (the card's front), `answer` the explanation. */
  | { type: "code"; question: string; answer: string; language: string };

export type GeneratedType = GeneratedCard["type"];

const LANGUAGE_ALIASES: Readonly<Record<string, (typeof CODE_LANGUAGES)[number]>> = {
  js: "JavaScript",
  jsx: "JavaScript",
  node: "JavaScript",
  py: "Python",
  python3: "Python",
  cpp: "C++",
  cxx: "C++",
  ts: "TypeScript",
  tsx: "TypeScript",
  rs: "Rust",
  golang: "Go",
  rb: "Ruby",
  kt: "Kotlin",
  sh: "Other",
};

/** One of the code languages of the card editor: matched without regard to case, "Other" when unknown. */
export function codeLanguage(language: string | null | undefined): string {
  const wanted = (language ?? "").trim().toLowerCase();
  if (!wanted) return DEFAULT_CODE_LANGUAGE;
  return CODE_LANGUAGES.find((name) => name.toLowerCase() === wanted) ?? LANGUAGE_ALIASES[wanted] ?? "Other";
}

/** The card editors' values holding a generated card, so that it is checked by the same rules. */
export function editorValuesOf(card: GeneratedCard): CardEditorValues {
  const values = emptyEditorValues(card.type);
  switch (card.type) {
    case "basic":
    case "reverse":
      return { ...values, front: card.front, back: card.back };
    case "cloze":
      return { ...values, text: card.text };
    case "tf":
      return { ...values, statement: card.statement, tfAnswer: card.answer };
    case "mc":
      return {
        ...values,
        question: card.question,
        // Anything but four options fails validation: pad with blanks rather than dropping options.
        options: (card.options.length === 4 ? [...card.options] : ["", "", "", ""]) as McOptions,
        correctAnswer: MC_LETTERS[card.answer] ?? "A",
      };
    case "code":
      return { ...values, code: card.question, explanation: card.answer, language: codeLanguage(card.language) };
  }
}

/** A generated card checked by the rules every card editor applies. */
export function checkGeneratedCard(card: GeneratedCard): CardValidation {
  if (card.type === "mc" && (card.options.length !== 4 || !Number.isInteger(card.answer) || card.answer < 0 || card.answer > 3)) {
    return { ok: false, error: "All four options are required" };
  }
  return validateCardFields(card.type, editorValuesOf(card));
}

/** The generated card that validated fields describe (strings trimmed, language from the list). */
function generatedFromFields(fields: CardFields): GeneratedCard {
  switch (fields.type) {
    case "reverse":
    case "basic":
      return { type: fields.type, front: fields.front ?? "", back: fields.back ?? "" };
    case "cloze":
      return { type: "cloze", text: fields.text ?? "" };
    case "tf":
      return { type: "tf", statement: fields.statement ?? "", answer: fields.answer === true };
    case "mc":
      return { type: "mc", question: fields.question ?? "", options: [...(fields.options ?? [])], answer: MC_LETTERS.indexOf(fields.correctAnswer as McLetter) };
    case "code":
      return { type: "code", question: fields.front ?? "", answer: fields.back ?? "", language: fields.language ?? DEFAULT_CODE_LANGUAGE };
    default:
      throw new Error(`no generated card of type ${fields.type}`);
  }
}

export type GeneratedCheck = { ok: true; card: GeneratedCard } | { ok: false; error: string };

/** The inline editor's Save: the edited copy validated, in its stored form, or the editors' message. */
export function saveGeneratedCard(card: GeneratedCard): GeneratedCheck {
  const checked = checkGeneratedCard(card);
  return checked.ok ? { ok: true, card: generatedFromFields(checked.fields) } : checked;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isString = (value: unknown): value is string => typeof value === "string";

/** The shape of one element of the service's answer, before any content check; null when it has none. */
function shapeOf(element: unknown): GeneratedCard | null {
  if (!isRecord(element)) return null;
  switch (element.type) {
    case "basic":
    case "reverse":
      return isString(element.front) && isString(element.back) ? { type: element.type, front: element.front, back: element.back } : null;
    case "cloze":
      return isString(element.text) ? { type: "cloze", text: element.text } : null;
    case "tf":
      return isString(element.statement) && typeof element.answer === "boolean" ? { type: "tf", statement: element.statement, answer: element.answer } : null;
    case "mc":
      return isString(element.question) && Array.isArray(element.options) && element.options.every(isString) && typeof element.answer === "number"
        ? { type: "mc", question: element.question, options: element.options, answer: element.answer }
        : null;
    case "code":
      return isString(element.question) && isString(element.answer)
        ? { type: "code", question: element.question, answer: element.answer, language: isString(element.language) ? element.language : "" }
        : null;
    default:
      return null;
  }
}

/**
 * The service's `cards` in the order received, keeping only the elements that
 * make a valid card: a known type with its members, content the card editors
 * would accept, four options and a right one for multiple choice, at least one
 * blank for cloze. Anything that is not an array gives no cards.
 */
export function readGeneratedCards(value: unknown): GeneratedCard[] {
  if (!Array.isArray(value)) return [];
  const cards: GeneratedCard[] = [];
  for (const element of value) {
    const shape = shapeOf(element);
    const saved = shape && saveGeneratedCard(shape);
    if (saved?.ok) cards.push(saved.card);
  }
  return cards;
}

const BLANK = "_____";

/** The review list's two sides of a generated card. */
export function generatedSides(card: GeneratedCard): { question: string; answer: string } {
  switch (card.type) {
    case "basic":
    case "reverse":
      return { question: card.front, answer: card.back };
    case "cloze":
      return { question: card.text.replace(clozePattern(), BLANK), answer: clozeAnswers(card.text).join(", ") };
    case "tf":
      return { question: card.statement, answer: card.answer ? "True" : "False" };
    case "mc":
      return { question: card.question, answer: card.options[card.answer] ?? "" };
    case "code":
      return { question: card.question, answer: card.answer };
  }
}

/** A stored card made from a generated one: new, due today, with the members of its type. Null when it is not valid. */
export function cardFromGenerated(card: GeneratedCard, now: Date = new Date()): Card | null {
  const checked = checkGeneratedCard(card);
  if (!checked.ok) return null;
  return { ...newCard(card.type, { dueToday: true, now }), ...checked.fields } as Card;
}
