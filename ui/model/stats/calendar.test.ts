// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { localDateKey } from "../dates";
import { heatColour, studyActivity } from "./heat-map";
import { monthCalendar } from "./month-calendar";
import { upcomingReviews } from "./upcoming";

// Friday 10 May 2024, mid-afternoon.
const NOW = new Date(2024, 4, 10, 15, 30);

/** The key of a calendar date counted in UTC, which knows no clock changes. */
const utcKey = (year: number, month: number, day: number): string => new Date(Date.UTC(year, month, day)).toISOString().slice(0, 10);
const utcKeys = (year: number, month: number, firstDay: number, count: number) =>
  Array.from({ length: count }, (_, i) => utcKey(year, month, firstDay + i));

describe("month calendar", () => {
  it("lays out six weeks from the Monday on or before the 1st, marking today and the days studied", () => {
    const stats = { dailyHistory: { "2024-05-10": { cardsReviewed: 3 }, "2024-05-01": 1, "2024-04-30": { cardsReviewed: 2 }, "2024-05-02": { cardsReviewed: 0 } } } as never;
    const { title, days } = monthCalendar(stats, 0, NOW);
    expect(title).toBe("May 2024");
    expect(days.map((day) => day.key)).toEqual(utcKeys(2024, 3, 29, 42));
    expect(days.filter((day) => day.inMonth)).toHaveLength(31);
    expect(days.filter((day) => day.isToday).map((day) => day.key)).toEqual(["2024-05-10"]);
    expect(days.filter((day) => day.count > 0).map((day) => [day.key, day.day, day.inMonth, day.tooltip])).toEqual([
      ["2024-04-30", 30, false, "2 reviews"], ["2024-05-01", 1, true, "1 review"], ["2024-05-10", 10, true, "3 reviews"],
    ]);
  });

  it.each([
    [new Date(2027, 1, 10, 9), 0, "February 2027", utcKey(2027, 1, 1)],
    [NOW, -1, "April 2024", utcKey(2024, 3, 1)],
    [NOW, 12, "May 2025", utcKey(2025, 3, 28)],
    [NOW, -17, "December 2022", utcKey(2022, 10, 28)],
    [new Date(2024, 0, 31, 23, 59), 1, "February 2024", utcKey(2024, 0, 29)],
  ])("from %s, month %s is %s starting %s, always 42 days", (now, offset, title, first) => {
    const calendar = monthCalendar(null, offset, now);
    expect([calendar.title, calendar.days[0]!.key, calendar.days.length]).toEqual([title, first, 42]);
    expect(calendar.days[0]!.key <= calendar.days.find((day) => day.inMonth)!.key).toBe(true);
  });

  it("counts calendar days through the months of the clock changes", () => {
    expect(monthCalendar(null, 0, new Date(2024, 2, 31, 23, 30)).days.map((day) => day.key)).toEqual(utcKeys(2024, 1, 26, 42));
    expect(monthCalendar(null, 0, new Date(2024, 3, 7, 0, 30)).days.map((day) => day.key)).toEqual(utcKeys(2024, 3, 1, 42));
    expect(monthCalendar(null, 0, new Date(2024, 8, 29, 12)).days.map((day) => day.key)).toEqual(utcKeys(2024, 7, 26, 42));
    expect(monthCalendar(null, 0, new Date(2024, 10, 3, 1, 30)).days.map((day) => day.key)).toEqual(utcKeys(2024, 9, 28, 42));
  });
});

describe("upcoming reviews", () => {
  it("counts the cards due on each of the next six days, and no others", () => {
    const dues = [null, undefined, "", "2024-05-03", "2024-05-10", "2024-05-11", "2024-05-11", "2024-05-13", "2024-05-16", "2024-05-16", "2024-05-16", "2024-05-16", "2024-05-17", "2025-01-01", "soon"];
    const bars = upcomingReviews([{ cards: dues.map((due) => testCard({ due })) }], NOW);
    expect(bars.map((bar) => [bar.key, bar.label, bar.count, bar.height])).toEqual([
      ["2024-05-11", "S", 2, 50], ["2024-05-12", "S", 0, 1.5], ["2024-05-13", "M", 1, 25], ["2024-05-14", "T", 0, 1.5], ["2024-05-15", "W", 0, 1.5], ["2024-05-16", "T", 4, 100],
    ]);
    expect(bars.slice(0, 3).map((bar) => bar.tooltip)).toEqual(["S: 2 cards due", "S: 0 cards due", "M: 1 card due"]);
  });

  it("puts a card due six calendar days ahead in the last bar across a clock change, late and early in the day", () => {
    for (const now of [new Date(2024, 2, 9, 23, 30), new Date(2024, 2, 10, 0, 30), new Date(2024, 3, 6, 23, 30), new Date(2024, 8, 28, 23, 30), new Date(2024, 10, 2, 0, 30)]) {
      const due = utcKey(now.getFullYear(), now.getMonth(), now.getDate() + 6);
      const later = utcKey(now.getFullYear(), now.getMonth(), now.getDate() + 7);
      const bars = upcomingReviews([{ cards: [testCard({ due }), testCard({ due: later })] }], now);
      expect(bars.map((bar) => bar.count)).toEqual([0, 0, 0, 0, 0, 1]);
    }
  });

  it("draws flat bars when nothing is coming", () => {
    expect(upcomingReviews([], NOW).map((bar) => bar.height)).toEqual([0, 0, 0, 0, 0, 0]);
  });
});

describe("study activity", () => {
  it.each([
    [0, "var(--heat-0)"],
    [-3, "var(--heat-0)"],
    [1, "color-mix(in srgb, var(--accent) 45.8%, transparent)"],
    [36, "color-mix(in srgb, var(--accent) 72.9%, transparent)"],
    [71, "color-mix(in srgb, var(--accent) 100.0%, transparent)"],
    [500, "color-mix(in srgb, var(--accent) 100.0%, transparent)"],
  ])("%s reviews colour a day %s", (count, colour) => {
    expect(heatColour(count)).toBe(colour);
  });

  it("covers thirteen Monday-first weeks up to this Sunday, with the days to come left blank", () => {
    const stats = { dailyHistory: { "2024-05-10": { cardsReviewed: 3 }, "2024-02-12": 1, "2024-02-11": 9 } } as never;
    const { weeks, axis } = studyActivity(stats, NOW, localDateKey);
    expect(weeks).toHaveLength(13);
    expect(weeks.flat().map((day) => day.key)).toEqual(utcKeys(2024, 1, 12, 91));
    expect(weeks.every((week) => week.length === 7)).toBe(true);
    expect(weeks[12]!.map((day) => [day.key, day.future, day.colour, day.tooltip]).slice(4)).toEqual([
      ["2024-05-10", false, heatColour(3), "2024-05-10: 3 reviews"],
      ["2024-05-11", true, "transparent", ""],
      ["2024-05-12", true, "transparent", ""],
    ]);
    expect(weeks[0]![0]!.tooltip).toBe("2024-02-12: 1 review");
    expect(weeks[0]![1]!.tooltip).toBe("2024-02-13: 0 reviews");
    expect(axis).toEqual([{ week: 0, text: "Feb 12" }, { week: 4, text: "Mar 11" }, { week: 8, text: "Apr 8" }, { week: 12, text: "May 6" }]);
  });

  it.each([
    [new Date(2024, 4, 6, 0, 5), "2024-02-12"],
    [new Date(2024, 4, 12, 23, 55), "2024-02-12"],
    [new Date(2024, 2, 11, 0, 30), utcKey(2023, 11, 18)],
    [new Date(2024, 3, 8, 0, 30), utcKey(2024, 0, 15)],
    [new Date(2024, 8, 30, 0, 30), utcKey(2024, 6, 8)],
  ])("on %s starts on %s and runs 91 calendar days", (now, first) => {
    const keys = studyActivity(null, now).weeks.flat().map((day) => day.key);
    const [y, m, d] = first.split("-").map(Number) as [number, number, number];
    expect(keys).toEqual(utcKeys(y, m - 1, d, 91));
  });
});
