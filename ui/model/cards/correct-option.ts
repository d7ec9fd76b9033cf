// Which option of a multiple-choice card is the right one. Cards of several
// generations meet here: the letter `correctAnswer`, an older index `correct`,
// and a very old numeric `answer`.
import type { Card, McLetter } from "../types";

export const MC_LETTERS: readonly McLetter[] = ["A", "B", "C", "D"];

const optionIndex = (value: unknown): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= 3 ? value : null;

const letterIndex = (value: unknown): number | null => {
  if (typeof value !== "string") return null;
  const index = MC_LETTERS.indexOf(value.trim().toUpperCase() as McLetter);
  return index < 0 ? null : index;
};

/** The 0-based index of the right option: the letter, else `correct`, else a numeric `answer`, else 0. */
export function correctIndex(card: Pick<Card, "correctAnswer" | "correct" | "answer">): number {
  return letterIndex(card.correctAnswer) ?? optionIndex(card.correct) ?? optionIndex(card.answer) ?? 0;
}

/** The letter of the right option. */
export function correctLetter(card: Pick<Card, "correctAnswer" | "correct" | "answer">): McLetter {
  return MC_LETTERS[correctIndex(card)] ?? "A";
}
