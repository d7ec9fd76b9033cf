import { describe, expect, it } from "vitest";
import { backspaceFocus, emptyCode, joinedCode, pasteIntoBoxes, typeIntoBox } from "./code-boxes";

const filled = (text: string) => Array.from({ length: 8 }, (_, i) => text[i] ?? "");

describe("code boxes", () => {
  it("pasting nine digits among other characters fills all eight and focuses the last", () => {
    expect(pasteIntoBoxes(emptyCode(), "12-34 5678 9")).toEqual({ boxes: filled("12345678"), focus: 7 });
  });

  it("pasting three digits fills the first three, keeps the rest and focuses the fourth", () => {
    const before = filled("99999999");
    expect(pasteIntoBoxes(before, "1a2b3")).toEqual({ boxes: filled("12399999"), focus: 3 });
  });

  it("pasting text without digits changes nothing", () => {
    expect(pasteIntoBoxes(emptyCode(), "abc")).toBeNull();
  });

  it("typing keeps one digit, drops other characters and moves on at most to the last box", () => {
    expect(typeIntoBox(emptyCode(), 0, "5")).toEqual({ boxes: filled("5"), focus: 1 });
    expect(typeIntoBox(emptyCode(), 2, "x")).toEqual({ boxes: emptyCode(), focus: 2 });
    expect(typeIntoBox(filled("1234567"), 7, "8")).toEqual({ boxes: filled("12345678"), focus: 7 });
    expect(typeIntoBox(filled("4"), 0, "47")).toMatchObject({ boxes: filled("7"), focus: 1 });
  });

  it("Backspace in an empty box goes back one box, never before the first", () => {
    expect(backspaceFocus(filled("12"), 2)).toBe(1);
    expect(backspaceFocus(filled("12"), 1)).toBe(1);
    expect(backspaceFocus(emptyCode(), 0)).toBe(0);
  });

  it("joins only a complete code", () => {
    expect(joinedCode(filled("1234567"))).toBeNull();
    expect(joinedCode(filled("12345678"))).toBe("12345678");
  });
});
