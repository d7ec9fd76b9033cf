import { describe, expect, it } from "vitest";
import { formatDuration, resultFigures, resultsHeadline } from "./results";

describe("results", () => {
  it.each([
    [0, "0s"], [59_999, "59s"], [60_000, "1m"], [61_000, "1m 1s"], [3_599_000, "59m 59s"], [7_200_000, "120m"], [-5, "0s"], [Number.NaN, "0s"],
  ])("%s ms reads %s", (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });

  it.each([
    [179 / 200, 90, "Excellent work."], [149 / 200, 75, "Solid run."], [99 / 200, 50, "Keep going."], [0.49, 49, "Try again."],
  ])("an accuracy of %s shows %s%% and %s", (accuracy, percent, headline) => {
    const figures = resultFigures({ accuracy, ratings: [], earnedXp: 0 });
    expect([figures.percent, resultsHeadline(figures.percent)]).toEqual([percent, headline]);
  });

  it("fills the figures, with stand-ins for members a session lacks", () => {
    expect(resultFigures({ accuracy: 0.75, totalRated: 4, ratings: [4, 1, 5, 4], earnedXp: 20, elapsedMs: 61_000 })).toEqual({
      percent: 75, cards: 4, correct: 3, xpText: "+20", time: "1m 1s",
    });
    expect(resultFigures({ ratings: [2, 4], earnedXp: 0 })).toEqual({ percent: 0, cards: 2, correct: 1, xpText: "0", time: "-" });
  });
});
