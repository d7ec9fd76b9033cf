import { describe, expect, it } from "vitest";
import { editorValuesFromCard, emptyEditorValues, switchEditorType, type CardEditorValues } from "./editor-values";
import { testCard } from "./test-cards";
import { validateCardFields } from "./validate";

describe("editor values of a stored card", () => {
  it("loads an older multiple-choice card that has only an index, and saving keeps its right option", () => {
    const card = testCard({ type: "mc", question: "Q", front: "Q", back: "c", options: ["a", "b", "c", "d"], correct: 2 });
    const values = editorValuesFromCard(card);
    expect(values.correctAnswer).toBe("C");
    const result = validateCardFields("mc", values);
    expect(result.ok && result.fields).toMatchObject({ correctAnswer: "C", back: "c" });
  });

  it("shows four empty options when the card does not have exactly four", () => {
    expect(editorValuesFromCard(testCard({ type: "mc", options: ["a", "b", "c"] })).options).toEqual(["", "", "", ""]);
  });

  it("reads code and caption from front and back only for their own types", () => {
    const code = editorValuesFromCard(testCard({ type: "code", front: "x++", back: "adds" }));
    expect(code).toMatchObject({ code: "x++", explanation: "adds", language: "JavaScript", caption: "" });
    const basic = editorValuesFromCard(testCard({ type: "basic", front: "Q", back: "A" }));
    expect(basic).toMatchObject({ front: "Q", back: "A", code: "", explanation: "", caption: "" });
    const image = editorValuesFromCard(testCard({ type: "image", back: "cell", imageData: "data:image/png;base64,A" }));
    expect(image).toMatchObject({ caption: "cell", image: "data:image/png;base64,A" });
  });

  it("takes a true/false card without answer as true, and copies the tags", () => {
    const card = testCard({ type: "tf", statement: "S", tags: ["t"] });
    const values = editorValuesFromCard(card);
    expect(values.tfAnswer).toBe(true);
    values.tags.push("u");
    expect(card.tags).toEqual(["t"]);
  });

  it("reads an absent type as basic and absent texts as empty", () => {
    const values = editorValuesFromCard({ ...testCard(), type: undefined, front: undefined as unknown as string });
    expect(values).toMatchObject({ type: "basic", front: "", text: "", question: "", statement: "" });
  });
});

describe("type switch of the in-session editor", () => {
  const start = (fields: Partial<CardEditorValues>): CardEditorValues => ({ ...emptyEditorValues(), ...fields });

  it("carries a basic card to multiple choice, which then needs all four options", () => {
    const mc = switchEditorType(start({ type: "basic", front: "Q", back: "A", correctAnswer: "C" }), "mc");
    expect(mc).toMatchObject({ type: "mc", question: "Q", options: ["A", "", "", ""], correctAnswer: "C" });
    expect(validateCardFields("mc", mc)).toEqual({ ok: false, error: "All four options are required" });
  });

  it.each<[string, Partial<CardEditorValues>, CardEditorValues["type"], Partial<CardEditorValues>]>([
    ["cloze to basic", { type: "cloze", text: "T {{x}}" }, "basic", { front: "T {{x}}", back: "" }],
    ["mc to code", { type: "mc", question: "Q", options: ["a", "b", "c", "d"], correctAnswer: "B" }, "code", { code: "Q", explanation: "b" }],
    ["tf to cloze", { type: "tf", statement: "S" }, "cloze", { text: "S" }],
    ["code to reverse", { type: "code", code: "C", explanation: "E" }, "reverse", { front: "C", back: "E" }],
    ["image to tf", { type: "image", caption: "cap" }, "tf", { statement: "" }],
    ["basic to image", { type: "basic", front: "F", back: "B" }, "image", { caption: "F" }],
  ])("%s", (_case, from, type, expected) => {
    expect(switchEditorType(start(from), type)).toMatchObject({ type, ...expected });
  });

  it("changes nothing when the current type is chosen", () => {
    const values = start({ type: "basic", front: "F" });
    expect(switchEditorType(values, "basic")).toBe(values);
  });
});
