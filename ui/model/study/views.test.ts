import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import type { Card, StudyMode } from "../types";
import { gradeForKey } from "./grades";
import { chooseView, optionForKey, shortcutRows, type StudyView } from "./views";

const fourOptions = { question: "Q", options: ["a", "b", "c", "d"], correctAnswer: "C" as const };

describe("the view of a card", () => {
  it.each<[string, StudyMode, Card, StudyView]>([
    ["classic mode flips a basic card", "classic", testCard({ back: "A" }), "classic"],
    ["a card without a type is basic", "type", { ...testCard({ back: "A" }), type: undefined }, "type"],
    ["typed mode asks for the answer", "type", testCard({ back: "A" }), "type"],
    ["typed mode flips a card with no back", "type", testCard({ back: "" }), "classic"],
    ["typed mode flips a reverse card with no front", "type", testCard({ type: "reverse", front: "", back: "dog" }), "classic"],
    ["typed mode flips an image card with no caption", "type", testCard({ type: "image" }), "classic"],
    ["typed mode flips a cloze card without a blank", "type", testCard({ type: "cloze", text: "no {{ blank" }), "classic"],
    ["typed mode asks for a cloze card's blanks", "type", testCard({ type: "cloze", text: "{{x}}" }), "type"],
    ["multiple choice in classic mode", "classic", testCard({ type: "mc", ...fourOptions }), "mc"],
    ["multiple choice in typed mode", "type", testCard({ type: "mc", ...fourOptions }), "mc"],
    ["multiple choice short of options", "classic", testCard({ type: "mc", question: "Q", options: ["a", "b"] }), "classic"],
    ["multiple choice without options", "type", testCard({ type: "mc", question: "Q" }), "classic"],
    ["true/false", "type", testCard({ type: "tf", statement: "S" }), "tf"],
    ["code", "classic", testCard({ type: "code", front: "x = 1" }), "code"],
    ["speed takes every type", "speed", testCard({ type: "mc", ...fourOptions }), "speed"],
    ["speed takes a basic card", "speed", testCard(), "speed"],
  ])("%s", (_case, mode, card, view) => {
    expect(chooseView(mode, card)).toBe(view);
  });
});

describe("the shortcuts popover", () => {
  const fixed = ["E Edit card", "F Flag card", "U Undo rating", "Esc End session"];
  const rows = (view: StudyView) => shortcutRows(view).map((row) => `${row.keys.join("+")} ${row.action}`);
  const grades = ["1 Again", "2 Hard", "3 Good", "4 Easy"];

  it.each<[StudyView, string[]]>([
    ["classic", ["Space+Enter Flip card", ...grades]],
    ["code", ["Space+Enter Flip card", ...grades]],
    ["speed", grades],
    ["mc", ["A+B+C+D Select option"]],
    ["tf", ["A True", "B False"]],
    ["type", []],
  ])("lists the %s view's keys, then the screen's", (view, own) => {
    expect(rows(view)).toEqual([...own, ...fixed]);
  });
});

describe("grade keys", () => {
  it.each<[string, number | null]>([
    ["1", 1],
    ["2", 2],
    ["3", 4],
    ["4", 5],
    ["0", null],
    ["5", null],
    ["a", null],
  ])("%s answers quality %s", (key, quality) => {
    expect(gradeForKey(key)?.quality ?? null).toBe(quality);
  });
});

describe("option keys", () => {
  it.each<[string, number, number | null]>([
    ["a", 4, 0],
    ["C", 4, 2],
    ["d", 4, 3],
    ["b", 2, 1],
    ["c", 2, null],
    ["e", 5, null],
    ["1", 4, null],
  ])("%s among %i options chooses %s", (key, count, index) => {
    expect(optionForKey(key, count)).toBe(index);
  });
});
