import { describe, expect, it } from "vitest";
import { deckAccuracy, reviewAccuracyLabel } from "./accuracy";
import { clozeAnswers, clozePattern, hasClozeAnswer } from "./cloze";
import { cardListLabel, cardTypeLabel, editorTypeLabel, filterTypeLabel } from "./labels";
import { isCardDue, isNewCard, isWeakCard } from "./status";
import { addTag, removeLastTag } from "./tags";
import { testCard } from "./test-cards";

describe("type labels", () => {
  it.each([
    ["basic", "Basic", "Basic", "Basic"],
    ["mc", "Multiple Choice", "Multiple Choice", "Multiple Choice"],
    ["tf", "T / F", "True / False", "True / False"],
    ["code", "Code", "Code", "Code Snippet"],
    [undefined, "Basic", "Basic", "Basic"],
    ["flashcard", "flashcard", "flashcard", "flashcard"],
    ["toString", "toString", "toString", "toString"],
  ])("%s", (type, preview, editor, filter) => {
    expect([cardTypeLabel(type), editorTypeLabel(type), filterTypeLabel(type)]).toEqual([preview, editor, filter]);
  });
});

describe("cloze markers", () => {
  it.each([
    ["I like {{c12::cats}}", ["cats"]],
    ["{{a}} and {{ b }}", ["a", "b"]],
    ["{{c1::Paris::capital}}", ["Paris::capital"]],
    ["{{two\nlines}}", ["two\nlines"]],
    ["{{}} {{x", []],
    ["{{a}}}", ["a"]],
  ])("%j has the answers %j", (text, answers) => {
    expect(clozeAnswers(text)).toEqual(answers);
  });

  it("gives a fresh pattern each time, so a global search never resumes mid-text", () => {
    const first = clozePattern();
    first.exec("{{a}} {{b}}");
    expect(clozePattern().lastIndex).toBe(0);
    expect(clozeAnswers(undefined)).toEqual([]);
    expect(hasClozeAnswer("{{ }}")).toBe(false);
  });
});

describe("list labels", () => {
  it.each([
    [{ type: "cloze" as const, text: "The {{c1::capital}} of {{France}}", front: "x" }, "The […] of […]"],
    [{ type: "cloze" as const, front: "{{a}} b" }, "[…] b"],
    [{ type: "mc" as const, question: "Which?", front: "F" }, "Which?"],
    [{ type: "tf" as const, statement: "True?", front: "F" }, "True?"],
    [{ type: "basic" as const, text: "{{old}}", front: "Front" }, "Front"],
    [{ type: "image" as const, front: "caption" }, "caption"],
  ])("%j", (fields, label) => {
    expect(cardListLabel(testCard(fields))).toBe(label);
  });
});

describe("card states", () => {
  it.each([
    [{ fsrsDifficulty: 8 }, true],
    [{ fsrsDifficulty: 7.99 }, false],
    [{ ratings: [1, 1, 1] }, false],
    [{ ratings: [0, 4, 0, 5, 0] }, true],
    [{ ratings: [0, 0] }, false],
    [{ fsrsDifficulty: null, ratings: undefined as unknown as number[] }, false],
  ])("weak %j: %s", (fields, weak) => {
    expect(isWeakCard(testCard(fields))).toBe(weak);
  });

  it("counts new cards due now and absent reps as new", () => {
    expect(isCardDue(testCard({ due: null }), "2024-05-10")).toBe(true);
    expect(isCardDue(testCard({ due: "2024-05-11" }), "2024-05-10")).toBe(false);
    expect(isNewCard({ reps: undefined as unknown as number })).toBe(true);
    expect(isNewCard({ reps: 2 })).toBe(false);
  });
});

describe("accuracy", () => {
  it.each([
    [undefined, null],
    [[], null],
    [[50], 50],
    [[0, 0, 100, 90, 80, 71, 70], 82],
    [[33, 34], 34],
  ])("deck accuracy of %j is %s", (accuracyHistory, accuracy) => {
    expect(deckAccuracy({ accuracyHistory })).toBe(accuracy);
  });

  it("averages the reviewed cards' shares of right answers", () => {
    expect(reviewAccuracyLabel([])).toBe("-");
    expect(reviewAccuracyLabel([testCard({ reps: 0 }), testCard({ reps: 0, correctCount: 3 })])).toBe("-");
    const cards = [testCard({ reps: 4, correctCount: 3 }), testCard({ reps: 2, correctCount: 0 }), testCard({ reps: 0 })];
    expect(reviewAccuracyLabel(cards)).toBe("38%");
  });
});

describe("tag entry", () => {
  it.each([
    [[], "exam,", ["exam"]],
    [["exam"], "exam", ["exam"]],
    [["a"], "  b  ", ["a", "b"]],
    [[], "a,,", ["a,"]],
    [[], " , ", []],
    [["Exam"], "exam", ["Exam", "exam"]],
  ])("%j + %j gives %j", (tags, input, result) => {
    expect(addTag(tags, input)).toEqual(result);
  });

  it("removes the last tag", () => {
    expect(removeLastTag(["a", "b"])).toEqual(["a"]);
    expect(removeLastTag([])).toEqual([]);
  });
});
