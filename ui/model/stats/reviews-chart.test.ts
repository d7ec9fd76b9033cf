// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { localDateKey } from "../dates";
import { barHeights } from "./bars";
import { reviewsPerDay } from "./reviews-chart";

// Friday 10 May 2024, mid-afternoon.
const NOW = new Date(2024, 4, 10, 15, 30);
const HISTORY: Record<string, unknown> = {
  "2024-05-10": { cardsReviewed: 4, correctCount: 4, totalCount: 4 },
  "2024-05-08": { cardsReviewed: 1, correctCount: 1, totalCount: 1 },
  "2024-05-04": 2,
  "2024-05-03": { cardsReviewed: 9, correctCount: 9, totalCount: 9 },
};

/** The key of a calendar date counted in UTC, which knows no clock changes. */
const utcKey = (year: number, month: number, day: number): string => new Date(Date.UTC(year, month, day)).toISOString().slice(0, 10);

describe("bar heights", () => {
  it.each([
    [[0, 0, 0], [0, 0, 0]],
    [[4, 0, 1, 2], [100, 1.5, 25, 50]],
    [[100, 1, 0], [100, 3, 1.5]],
    [[0, 1], [1.5, 100]],
  ])("%j reach %j %%", (counts, heights) => {
    expect(barHeights(counts)).toEqual(heights);
  });
});

describe("reviews per day", () => {
  it("draws the last seven days with weekday initials, heights and tooltips", () => {
    const chart = reviewsPerDay(HISTORY, "7d", NOW, localDateKey);
    expect([chart.hint, chart.gap]).toEqual(["last 7 days", 10]);
    expect(chart.bars.map((bar) => [bar.label, bar.count, bar.height])).toEqual([
      ["S", 2, 50], ["S", 0, 1.5], ["M", 0, 1.5], ["T", 0, 1.5], ["W", 1, 25], ["T", 0, 1.5], ["F", 4, 100],
    ]);
    expect([chart.bars[0]!.tooltip, chart.bars[4]!.tooltip, chart.bars[5]!.tooltip]).toEqual([
      "2024-05-04: 2 reviews", "2024-05-08: 1 review", "2024-05-09: 0 reviews",
    ]);
  });

  it("draws thirty days for 30d, leaving the day before the range out", () => {
    const chart = reviewsPerDay({ ...HISTORY, "2024-04-10": 50 }, "30d", NOW, localDateKey);
    expect([chart.hint, chart.gap, chart.bars.length, chart.bars[0]!.key]).toEqual(["last 30 days", 6, 30, "2024-04-11"]);
    expect(Math.max(...chart.bars.map((bar) => bar.count))).toBe(9);
  });

  it("sums weeks ending today for a year, naming the month on a week ending in its first seven days and on the last", () => {
    const chart = reviewsPerDay(HISTORY, "1y", NOW, localDateKey);
    expect([chart.hint, chart.gap, chart.bars.length]).toEqual(["last 52 weeks", 3, 52]);
    expect(chart.bars.slice(-6).map((bar) => [bar.key, bar.label, bar.count])).toEqual([
      ["2024-04-05", "Apr", 0], ["2024-04-12", "", 0], ["2024-04-19", "", 0], ["2024-04-26", "", 0], ["2024-05-03", "May", 9], ["2024-05-10", "May", 7],
    ]);
    expect(chart.bars.at(-1)!.tooltip).toBe("week of 2024-05-04: 7 reviews");
    expect(chart.bars[0]!.key).toBe("2023-05-19");
  });

  it.each([
    ["no history", {}, 1],
    ["only malformed and future keys", { "someday": 5, "2024-05-11": 3 }, 1],
    ["a first day two days ago", { "2024-05-08": 1 }, 4],
    ["a first day a week ago", { "2024-05-03": 1 }, 4],
    ["a first day on 1 April", { "2024-04-01": 1 }, 7],
    ["a first day in 2000", { "2000-01-01": 1 }, 520],
  ])("all time with %s draws %s weekly bars", (_, history, bars) => {
    const chart = reviewsPerDay(history, "all", NOW, localDateKey);
    expect([chart.hint, chart.bars.length]).toEqual(["all time · by week", bars]);
    expect(chart.bars.reduce((sum, bar) => sum + bar.count, 0)).toBe(bars === 520 || bars === 1 ? 0 : 1);
  });

  it("steps by calendar days and weeks on the days after the clocks change", () => {
    for (const [month, day] of [[2, 11], [3, 8], [8, 30], [10, 4]] as const) {
      const now = new Date(2024, month, day, 0, 30);
      const daily = reviewsPerDay({}, "30d", now).bars.map((bar) => bar.key);
      const weekly = reviewsPerDay({}, "1y", now).bars.map((bar) => bar.key);
      expect(daily).toEqual(Array.from({ length: 30 }, (_, i) => utcKey(2024, month, day - 29 + i)));
      expect(weekly.slice(-10)).toEqual(Array.from({ length: 10 }, (_, i) => utcKey(2024, month, day - 63 + i * 7)));
    }
  });
});
