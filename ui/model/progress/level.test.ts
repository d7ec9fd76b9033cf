import { describe, expect, it } from "vitest";
import { defaultStats } from "../defaults";
import { addXp, levelFromXp } from "./level";
import { sessionXp } from "./session-xp";

describe("level curve", () => {
  it.each([
    [99, 1, 99, 100],
    [100, 2, 0, 200],
    [299, 2, 199, 200],
    [300, 3, 0, 300],
    [600, 4, 0, 400],
    [5050, 10, 550, 1000],
    [-40, 1, 0, 100],
    [Number.NaN, 1, 0, 100],
    [Number.POSITIVE_INFINITY, 1, 0, 100],
  ])("%s XP is level %s with %s of %s", (total, level, xpInCurrentLevel, xpNeededForNextLevel) => {
    expect(levelFromXp(total)).toEqual({ level, xpInCurrentLevel, xpNeededForNextLevel });
  });

  it("adds XP into new stats, counting a missing total as none", () => {
    const stats = { ...defaultStats(), totalXp: undefined as unknown as number, level: 7, xp: 3 };
    const next = addXp(stats, 170);
    expect(next).toMatchObject({ totalXp: 170, level: 2, xp: 70 });
    expect(stats).toMatchObject({ level: 7, xp: 3 });
    expect(addXp(next, 130)).toMatchObject({ totalXp: 300, level: 3, xp: 0 });
  });
});

describe("session XP", () => {
  it.each([
    // answers, correct, unique cards, XP
    [20, 20, 20, 170], // every answer right: 100 + 60 + 10
    [22, 20, 20, 170], // two lapses, 20/22 ≥ 0.9: no perfect bonus
    [23, 20, 20, 115], // three lapses, 20/23 < 0.9: answers only
    [10, 9, 10, 80], // exactly 0.9 earns the card bonus
    [0, 0, 0, 0],
  ])("%s answers, %s right, %s cards earn %s", (answers, correct, unique, xp) => {
    expect(sessionXp(answers, correct, unique)).toBe(xp);
  });
});
