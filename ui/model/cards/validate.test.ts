import { describe, expect, it } from "vitest";
import type { CardType } from "../types";
import { emptyEditorValues, type CardEditorValues } from "./editor-values";
import { validateCardFields } from "./validate";

const values = (fields: Partial<CardEditorValues>): CardEditorValues => ({ ...emptyEditorValues(), ...fields });
const OPTIONS: CardEditorValues["options"] = [" Paris ", "Rome", "Oslo", "Bern"];

describe("validateCardFields", () => {
  it.each<[CardType, Partial<CardEditorValues>, string]>([
    ["basic", { front: "  ", back: "answer" }, "Front field is required"],
    ["reverse", { front: "\n" }, "Front field is required"],
    ["cloze", { text: " " }, "Text is required"],
    ["cloze", { text: "no blank here" }, "Add at least one {{cloze}} blank"],
    ["cloze", { text: "an opening {{x alone" }, "Add at least one {{cloze}} blank"],
    ["cloze", { text: "an empty {{ }} blank" }, "Add at least one {{cloze}} blank"],
    ["cloze", { text: "an empty {{c1:: }} blank" }, "Add at least one {{cloze}} blank"],
    ["mc", { question: "", options: OPTIONS }, "Question is required"],
    ["mc", { question: "Capital?", options: ["Paris", " ", "Oslo", "Bern"] }, "All four options are required"],
    ["mc", { question: " ", options: ["", "", "", ""] }, "Question is required"],
    ["tf", { statement: "  " }, "Statement is required"],
    ["code", { code: " \n ", explanation: "nothing" }, "Code is required"],
  ])("refuses %s with %j", (type, fields, error) => {
    expect(validateCardFields(type, values(fields))).toEqual({ ok: false, error });
  });

  it.each<[CardType, Partial<CardEditorValues>, Record<string, unknown>]>([
    ["basic", { front: " Q ", back: " A " }, { front: "Q", back: "A" }],
    ["reverse", { front: "Hund", back: "" }, { front: "Hund", back: "" }],
    ["cloze", { text: " I like {{c1::cats}} " }, { text: "I like {{c1::cats}}", front: "I like {{c1::cats}}", back: "" }],
    [
      "mc",
      { question: " Capital? ", options: OPTIONS, correctAnswer: "A" },
      { question: "Capital?", front: "Capital?", options: ["Paris", "Rome", "Oslo", "Bern"], correctAnswer: "A", back: "Paris" },
    ],
    ["mc", { question: "Q", options: OPTIONS, correctAnswer: "D" }, { correctAnswer: "D", back: "Bern" }],
    ["tf", { statement: " Sun is a star ", tfAnswer: true }, { statement: "Sun is a star", front: "Sun is a star", answer: true, back: "True" }],
    ["tf", { statement: "Earth is flat", tfAnswer: false }, { answer: false, back: "False" }],
    ["code", { code: " x++ ", explanation: " adds one ", language: "C" }, { front: "x++", back: "adds one", language: "C" }],
    ["code", { code: "x", language: " " }, { front: "x", back: "", language: "JavaScript" }],
    [
      "image",
      { image: "data:image/png;base64,AA", caption: " A cell " },
      { imageUrl: "data:image/png;base64,AA", imageData: "data:image/png;base64,AA", front: "A cell", back: "A cell" },
    ],
  ])("stores %s from %j", (type, fields, stored) => {
    const result = validateCardFields(type, values({ ...fields, tags: ["exam"] }));
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.fields).toMatchObject({ type, tags: ["exam"], ...stored });
  });

  it("writes only the members of the validated type", () => {
    const result = validateCardFields("basic", values({ front: "Q", text: "{{x}}", question: "?", code: "c" }));
    expect(result).toEqual({ ok: true, fields: { type: "basic", tags: [], front: "Q", back: "" } });
  });

  it("clears both image members of an image card saved without an image", () => {
    const result = validateCardFields("image", values({ image: null, caption: "" }));
    expect(result.ok && result.fields).toEqual({ type: "image", tags: [], imageUrl: undefined, imageData: undefined, front: "", back: "" });
    expect(result.ok && Object.hasOwn(result.fields, "imageUrl")).toBe(true);
  });

  it("copies the tags, so later edits of the editor's list leave the stored set alone", () => {
    const editor = values({ front: "Q", tags: ["a"] });
    const result = validateCardFields("basic", editor);
    editor.tags.push("b");
    expect(result.ok && result.fields.tags).toEqual(["a"]);
  });
});
