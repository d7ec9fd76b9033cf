// Validation of the card editors' values into the members a card stores.
import type { Card, CardType } from "../types";
import { hasClozeAnswer } from "./cloze";
import { MC_LETTERS } from "./correct-option";
import type { CardEditorValues } from "./editor-values";
import { DEFAULT_CODE_LANGUAGE } from "./labels";

/**
 * The members a save writes. A member present with the value `undefined` is
 * cleared: it is removed from the stored card (an image taken away).
 */
export type CardFields = Partial<Omit<Card, "id" | "type" | "tags">> & { type: CardType; tags: string[] };

export type CardValidation = { ok: true; fields: CardFields } | { ok: false; error: string };

export const CARD_FIELD_MESSAGES = {
  frontRequired: "Front field is required",
  textRequired: "Text is required",
  clozeRequired: "Add at least one {{cloze}} blank",
  questionRequired: "Question is required",
  optionsRequired: "All four options are required",
  statementRequired: "Statement is required",
  codeRequired: "Code is required",
} as const;

const fail = (error: string): CardValidation => ({ ok: false, error });

/** Checks the fields of `type` in order and stops at the first failure. */
export function validateCardFields(type: CardType, values: CardEditorValues): CardValidation {
  const base = { type, tags: [...values.tags] };
  const ok = (fields: Omit<CardFields, "type" | "tags">): CardValidation => ({ ok: true, fields: { ...base, ...fields } });

  switch (type) {
    case "basic":
    case "reverse": {
      const front = values.front.trim();
      if (!front) return fail(CARD_FIELD_MESSAGES.frontRequired);
      return ok({ front, back: values.back.trim() });
    }
    case "cloze": {
      const text = values.text.trim();
      if (!text) return fail(CARD_FIELD_MESSAGES.textRequired);
      if (!hasClozeAnswer(text)) return fail(CARD_FIELD_MESSAGES.clozeRequired);
      return ok({ text, front: text, back: "" });
    }
    case "mc": {
      const question = values.question.trim();
      if (!question) return fail(CARD_FIELD_MESSAGES.questionRequired);
      const options = values.options.map((option) => option.trim());
      if (options.length !== 4 || options.some((option) => !option)) return fail(CARD_FIELD_MESSAGES.optionsRequired);
      const letter = MC_LETTERS.includes(values.correctAnswer) ? values.correctAnswer : "A";
      return ok({ question, front: question, options, correctAnswer: letter, back: options[MC_LETTERS.indexOf(letter)] ?? "" });
    }
    case "tf": {
      const statement = values.statement.trim();
      if (!statement) return fail(CARD_FIELD_MESSAGES.statementRequired);
      return ok({ statement, front: statement, answer: values.tfAnswer, back: values.tfAnswer ? "True" : "False" });
    }
    case "code": {
      const code = values.code.trim();
      if (!code) return fail(CARD_FIELD_MESSAGES.codeRequired);
      return ok({ front: code, back: values.explanation.trim(), language: values.language.trim() || DEFAULT_CODE_LANGUAGE });
    }
    case "image": {
      const caption = values.caption.trim();
      const image = values.image || undefined;
      return ok({ imageUrl: image, imageData: image, front: caption, back: caption });
    }
  }
}
