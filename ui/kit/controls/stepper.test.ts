import { describe, expect, it } from "vitest";
import {
  applyTypedText,
  canDecrease,
  canIncrease,
  formatMinutesSeconds,
  stepBy,
  valueOnLeave,
} from "./stepper";

const newCards = { min: 0, max: 500 };
const sessionSize = { min: 1, max: 500 };

/** Types the characters one at a time into a field holding `start`; returns each write and the final text. */
function typeInto(start: string, chars: string, range: { min: number; max: number }) {
  let text = start;
  const writes: number[] = [];
  for (const ch of chars) {
    const result = applyTypedText(text + ch, range);
    text = result.text;
    if (result.write !== null) writes.push(result.write);
  }
  return { text, writes };
}

describe("stepper typing", () => {
  it("clamps on every keystroke while the field keeps the typed digits", () => {
    expect(typeInto("", "9999", newCards)).toEqual({ text: "9999", writes: [9, 99, 500, 500] });
    expect(typeInto("", "30", sessionSize)).toEqual({ text: "30", writes: [3, 30] });
  });

  it("writes the minimum first when the typed prefix is below it", () => {
    expect(typeInto("", "05", { min: 10, max: 99 })).toEqual({ text: "05", writes: [10, 10] });
    expect(typeInto("", "25", { min: 10, max: 99 }).writes).toEqual([10, 25]);
  });

  it("drops every character that is not a digit", () => {
    expect(applyTypedText("1a2-3 ", newCards)).toEqual({ text: "123", write: 123 });
    expect(applyTypedText("abc", newCards)).toEqual({ text: "", write: null });
    expect(applyTypedText("-5", sessionSize)).toEqual({ text: "5", write: 5 });
  });

  it("writes the minimum when left empty and nothing otherwise", () => {
    expect(valueOnLeave("", newCards)).toBe(0);
    expect(valueOnLeave("", sessionSize)).toBe(1);
    expect(valueOnLeave("42", sessionSize)).toBeNull();
  });
});

describe("stepper buttons", () => {
  it("steps and clamps, and disables at the ends", () => {
    expect(stepBy(498, 1, 5, sessionSize)).toBe(500);
    expect(canIncrease(500, sessionSize)).toBe(false);
    expect(stepBy(3, -1, 5, sessionSize)).toBe(1);
    expect(canDecrease(1, sessionSize)).toBe(false);
    expect(stepBy(5, -1, 5, newCards)).toBe(0);
    expect(canDecrease(0, newCards)).toBe(false);
    expect(canDecrease(1, newCards)).toBe(true);
  });
});

describe("speed timer format", () => {
  it.each([
    [5, "0:05"],
    [60, "1:00"],
    [75, "1:15"],
    [599, "9:59"],
  ])("%i seconds shows as %s", (seconds, shown) => {
    expect(formatMinutesSeconds(seconds)).toBe(shown);
  });
});
