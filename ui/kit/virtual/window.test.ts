import { describe, expect, it } from "vitest";
import { rowWindow, scrollToReveal } from "./window";

describe("rowWindow", () => {
  it.each([
    // scrollTop, viewport, rowHeight, count, overscan -> start, end
    { at: 0, view: 400, row: 50, count: 20_000, over: 2, start: 0, end: 10 },
    { at: 1000, view: 400, row: 50, count: 20_000, over: 2, start: 18, end: 30 },
    { at: 1025, view: 400, row: 50, count: 20_000, over: 0, start: 20, end: 29 },
    // scrolled past the end (the list just shrank): clamped to the last page
    { at: 99_999, view: 400, row: 50, count: 30, over: 1, start: 21, end: 30 },
    // fewer rows than fit
    { at: 0, view: 400, row: 50, count: 3, over: 6, start: 0, end: 3 },
    { at: 0, view: 400, row: 50, count: 0, over: 6, start: 0, end: 0 },
  ])("scrolled to $at of $count rows draws $start..$end", ({ at, view, row, count, over, start, end }) => {
    const window = rowWindow(at, view, row, count, over);
    expect([window.start, window.end]).toEqual([start, end]);
    expect(window.totalHeight).toBe(count * row);
  });

  it("draws a bounded number of rows however long the list", () => {
    const window = rowWindow(500_000, 600, 48, 20_000);
    expect(window.end - window.start).toBeLessThanOrEqual(Math.ceil(600 / 48) + 1 + 12);
  });
});

describe("scrollToReveal", () => {
  it.each([
    { index: 5, at: 0, expected: null }, // already in view
    { index: 0, at: 100, expected: 0 }, // above: align to the top
    { index: 12, at: 0, expected: 250 }, // below: align to the bottom (row 12 ends at 650)
  ])("row $index from $at", ({ index, at, expected }) => {
    expect(scrollToReveal(index, at, 400, 50)).toBe(expected);
  });
});
