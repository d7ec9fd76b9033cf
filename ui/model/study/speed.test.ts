import { describe, expect, it } from "vitest";
import { barFractionAt, formatClock, revealsCard, speedClockColour, speedGradeForKey, type KeyPress } from "./speed";

const mix = (percent: number) => `color-mix(in srgb, var(--fg), var(--danger-bright) ${percent}%)`;

describe("the speed clock", () => {
  it.each<[number, string]>([
    [5, "0:05"],
    [0, "0:00"],
    [59, "0:59"],
    [60, "1:00"],
    [75, "1:15"],
    [599, "9:59"],
    [-3, "0:00"],
  ])("shows %i seconds as %s", (seconds, text) => {
    expect(formatClock(seconds)).toBe(text);
  });

  it.each<[number, number, string]>([
    [5, 5, "var(--fg)"],
    [5, 3, "var(--fg)"],
    [5, 2, mix(33)],
    [5, 1, mix(100)],
    [5, 0, mix(100)],
    [10, 5, mix(0)],
    [10, 3, mix(50)],
    [2, 1, mix(100)],
    [1, 0, mix(100)],
  ])("with T = %i and %i seconds left is %s", (total, left, colour) => {
    expect(speedClockColour(total, left)).toBe(colour);
  });

  it.each<[number, number, number | undefined, number]>([
    [0, 5, undefined, 1],
    [2500, 5, undefined, 0.5],
    [5000, 5, undefined, 0],
    [9000, 5, undefined, 0],
    [0, 10, 4, 0.4],
    [1000, 10, 4, 0.3],
  ])("the bar after %i ms of %i s (from %s s) is %f full", (elapsed, total, start, fraction) => {
    expect(barFractionAt(elapsed, total, start)).toBeCloseTo(fraction, 6);
  });
});

describe("keys on a speed card", () => {
  it.each<[string, KeyPress, boolean]>([
    ["a letter", { key: "x" }, true],
    ["a grade key", { key: "3" }, true],
    ["Space", { key: " " }, true],
    ["an arrow", { key: "ArrowLeft" }, true],
    ["edit", { key: "e" }, false],
    ["flag in capitals", { key: "F" }, false],
    ["undo", { key: "u" }, false],
    ["Escape", { key: "Escape" }, false],
    ["Shift alone", { key: "Shift" }, false],
    ["Control alone", { key: "Control" }, false],
    ["Caps Lock", { key: "CapsLock" }, false],
    ["a key with Control", { key: "c", ctrlKey: true }, false],
    ["a key with Alt", { key: "x", altKey: true }, false],
    ["a key with Meta", { key: "k", metaKey: true }, false],
    ["a capital letter with Shift", { key: "X" }, true],
    ["an auto-repeated key", { key: "x", repeat: true }, false],
  ])("%s reveals: %s", (_case, press, reveals) => {
    expect(revealsCard(press)).toBe(reveals);
  });

  it.each<[string, string | null]>([
    ["1", "again"],
    ["2", "hard"],
    ["3", "good"],
    ["4", "easy"],
    ["ArrowLeft", "again"],
    ["ArrowRight", "easy"],
    ["5", null],
    ["ArrowUp", null],
  ])("%s grades %s", (key, grade) => {
    expect(speedGradeForKey(key)?.id ?? null).toBe(grade);
  });
});
