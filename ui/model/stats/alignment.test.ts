import { describe, expect, it } from "vitest";
import { alignmentTarget, alignsHeatMap, heatMapSpacing, nextAdjustment } from "./alignment";

describe("heat map alignment", () => {
  it.each([
    ["overshoot", 900, 0, 800, 100],
    ["overshoot beyond the cap", 1100, 0, 800, 176],
    ["shortfall", 700, 0, 800, -100],
    ["a change within half a pixel", 800.4, 0, 800, 0],
    ["a settled overshoot, measured with it applied", 800, 100, 800, 100],
    ["a settled cap", 924, 176, 800, 176],
    ["a settled shortfall", 800, -100, 800, -100],
    ["a grown list", 800, 100, 850, 50],
  ])("%s: bottom %s with %s applied against %s gives %s", (_, bottom, current, target, next) => {
    expect(nextAdjustment(bottom, current, target)).toBe(next);
  });

  it.each([
    [0, { paddingTop: 20, headingGap: 18, paddingBottom: 18, cellAspect: 1 }],
    [14, { paddingTop: 15, headingGap: 14, paddingBottom: 14, cellAspect: 1 }],
    [56, { paddingTop: 0, headingGap: 0, paddingBottom: 0, cellAspect: 1 }],
    [106, { paddingTop: 0, headingGap: 0, paddingBottom: 0, cellAspect: 1.5 }],
    [176, { paddingTop: 0, headingGap: 0, paddingBottom: 0, cellAspect: 2.2 }],
    [300, { paddingTop: 0, headingGap: 0, paddingBottom: 0, cellAspect: 2.2 }],
    [-25, { paddingTop: 32, headingGap: 18, paddingBottom: 31, cellAspect: 1 }],
  ])("an adjustment of %s spaces the heat map as %j", (s, spacing) => {
    expect(heatMapSpacing(s)).toEqual(spacing);
  });

  it("counts a short due list as four rows with three dividers", () => {
    expect(alignmentTarget(100, 230, 64, 2)).toBe(100 + 4 * 64 + 3);
    expect(alignmentTarget(100, 500, 64, 5)).toBe(500);
    expect(alignmentTarget(100, 420, 100, 4)).toBe(420);
  });

  it("aligns only with due decks and no resume notice", () => {
    expect([alignsHeatMap(true, false), alignsHeatMap(true, true), alignsHeatMap(false, false)]).toEqual([true, false, false]);
  });
});
