import { describe, expect, it } from "vitest";
import { gridMove } from "./grid-keys";

describe("grid keys", () => {
  // 32 icons in rows of 8; 20 colours in rows of 10.
  it.each([
    [0, "ArrowLeft", 32, 8, 0],
    [7, "ArrowRight", 32, 8, 8],
    [31, "ArrowRight", 32, 8, 31],
    [3, "ArrowDown", 32, 8, 11],
    [27, "ArrowDown", 32, 8, 27],
    [11, "ArrowUp", 32, 8, 3],
    [3, "ArrowUp", 32, 8, 3],
    [12, "Home", 20, 10, 0],
    [2, "End", 20, 10, 19],
    [5, "ArrowDown", 20, 10, 15],
  ])("from %i, %s in %i by %i goes to %i", (index, key, count, columns, expected) => {
    expect(gridMove(index, key, count, columns)).toBe(expected);
  });

  it("ignores other keys and empty grids", () => {
    expect(gridMove(3, "a", 32, 8)).toBeNull();
    expect(gridMove(0, "ArrowRight", 0, 8)).toBeNull();
  });
});
