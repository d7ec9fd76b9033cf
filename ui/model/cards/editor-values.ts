// The values both card editors hold: one field set covering every type, loaded
// from a stored card, and carried across when the in-session editor switches type.
import type { Card, CardType, McLetter } from "../types";
import { correctIndex, MC_LETTERS } from "./correct-option";
import { DEFAULT_CODE_LANGUAGE } from "./labels";

export type McOptions = [string, string, string, string];

export interface CardEditorValues {
  type: CardType;
  front: string;
  back: string;
  /** cloze */
  text: string;
  /** mc */
  question: string;
  options: McOptions;
  correctAnswer: McLetter;
  /** tf */
  statement: string;
  tfAnswer: boolean;
  /** code */
  language: string;
  code: string;
  explanation: string;
  /** image: a data URL, or null without an image */
  image: string | null;
  caption: string;
  tags: string[];
}

/** The values of a new card: a basic card with every field empty. */
export function emptyEditorValues(type: CardType = "basic"): CardEditorValues {
  return {
    type,
    front: "",
    back: "",
    text: "",
    question: "",
    options: ["", "", "", ""],
    correctAnswer: "A",
    statement: "",
    tfAnswer: true,
    language: DEFAULT_CODE_LANGUAGE,
    code: "",
    explanation: "",
    image: null,
    caption: "",
    tags: [],
  };
}

const str = (value: unknown): string => (typeof value === "string" ? value : "");

/** The editor values of a stored card; members of other types are read but do not show. */
export function editorValuesFromCard(card: Card): CardEditorValues {
  const type = card.type ?? "basic";
  const options = Array.isArray(card.options) && card.options.length === 4 ? card.options.map(str) : ["", "", "", ""];
  return {
    type,
    front: str(card.front),
    back: str(card.back),
    text: str(card.text),
    question: str(card.question),
    options: options as McOptions,
    correctAnswer: MC_LETTERS[correctIndex(card)] ?? "A",
    statement: str(card.statement),
    tfAnswer: card.answer !== false,
    language: str(card.language) || DEFAULT_CODE_LANGUAGE,
    code: type === "code" ? str(card.front) : "",
    explanation: type === "code" ? str(card.back) : "",
    image: str(card.imageUrl) || str(card.imageData) || null,
    caption: type === "image" ? str(card.back) : "",
    tags: Array.isArray(card.tags) ? [...card.tags] : [],
  };
}

/** The question part and the answer part of the type being left. */
function carriedContent(values: CardEditorValues): { question: string; answer: string } {
  switch (values.type) {
    case "basic":
    case "reverse":
      return { question: values.front, answer: values.back };
    case "cloze":
      return { question: values.text, answer: "" };
    case "mc":
      return { question: values.question, answer: values.options[MC_LETTERS.indexOf(values.correctAnswer)] ?? "" };
    case "tf":
      return { question: values.statement, answer: "" };
    case "code":
      return { question: values.code, answer: values.explanation };
    case "image":
      return { question: "", answer: values.caption };
  }
}

/**
 * The in-session editor's type switch: the content of the type being left fills
 * the fields of the type being entered. Choosing the current type changes nothing.
 */
export function switchEditorType(values: CardEditorValues, type: CardType): CardEditorValues {
  if (type === values.type) return values;
  const { question, answer } = carriedContent(values);
  const next: CardEditorValues = { ...values, type, options: [...values.options] as McOptions, tags: [...values.tags] };
  switch (type) {
    case "basic":
    case "reverse":
      return { ...next, front: question, back: answer };
    case "cloze":
      return { ...next, text: question };
    case "mc":
      return { ...next, question, options: [answer, "", "", ""] };
    case "tf":
      return { ...next, statement: question };
    case "code":
      return { ...next, code: question, explanation: answer };
    case "image":
      return { ...next, caption: question };
  }
}
