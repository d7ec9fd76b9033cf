import { describe, expect, it } from "vitest";
import type { Card } from "../types";
import { correctIndex, correctLetter } from "./correct-option";

type Marks = Pick<Card, "correctAnswer" | "correct" | "answer">;

describe("the right option of a multiple-choice card", () => {
  it.each<[string, Record<string, unknown>, number]>([
    ["the letter", { correctAnswer: "C" }, 2],
    ["the letter before an index", { correctAnswer: "D", correct: 1, answer: 2 }, 3],
    ["a lower-case letter", { correctAnswer: "b" }, 1],
    ["an older index alone", { correct: 2 }, 2],
    ["the index when the letter is not A to D", { correctAnswer: "E", correct: 3 }, 3],
    ["the index when the letter is empty", { correctAnswer: "", correct: 1 }, 1],
    ["a very old numeric answer", { answer: 3 }, 3],
    ["the numeric answer when the index is out of range", { correct: 7, answer: 1 }, 1],
    ["nothing numeric in text form", { correct: "2", answer: "1" }, 0],
    ["a true/false answer left on the card", { answer: true }, 0],
    ["a fractional index", { correct: 1.5 }, 0],
    ["nothing at all", {}, 0],
  ])("takes %s", (_case, marks, index) => {
    expect(correctIndex(marks as Marks)).toBe(index);
    expect(correctLetter(marks as Marks)).toBe("ABCD"[index]);
  });
});
