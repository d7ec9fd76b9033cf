// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { freshAppData } from "../defaults";
import type { AppData, StatsRange } from "../types";
import { statisticsScreen } from "./screens";
import { decksInRange, rangeStart, rangeTotals, statsRangeOf } from "./range";

// Friday 10 May 2024, mid-afternoon.
const NOW = new Date(2024, 4, 10, 15, 30);
const at = (month: number, day: number, hour = 12) => String(new Date(2024, month, day, hour).getTime());

describe("range", () => {
  it.each<[StatsRange, string | null, number | null]>([
    ["7d", "2024-05-04", new Date(2024, 4, 4).getTime()],
    ["30d", "2024-04-11", new Date(2024, 3, 11).getTime()],
    ["1y", "2023-05-12", new Date(2023, 4, 12).getTime()],
    ["all", null, null],
  ])("%s starts on %s", (range, key, ms) => {
    const start = rangeStart(range, NOW);
    expect(start && [start.key, start.ms]).toEqual(key === null ? null : [key, ms]);
  });

  it.each([[undefined, "30d"], ["7d", "7d"], ["all", "all"], ["90d", "30d"]])("a stored range of %j reads as %s", (stored, range) => {
    expect(statsRangeOf({ statsRange: stored as StatsRange })).toBe(range);
  });

  it("starts n − 1 calendar days back around the clock changes of either hemisphere", () => {
    // The days after the 2024 changes in the United States and in New Zealand, early and late.
    for (const [month, day] of [[2, 11], [2, 12], [3, 8], [8, 30], [9, 1], [10, 4]] as const) {
      for (const hour of [0, 23]) {
        const now = new Date(2024, month, day, hour, 30);
        expect([rangeStart("7d", now)!.key, rangeStart("30d", now)!.key]).toEqual([utcKey(2024, month, day - 6), utcKey(2024, month, day - 29)]);
      }
    }
  });
});

/** The key of a calendar date counted in UTC, which knows no clock changes. */
const utcKey = (year: number, month: number, day: number): string => new Date(Date.UTC(year, month, day)).toISOString().slice(0, 10);

describe("range totals", () => {
  const history: Record<string, unknown> = {
    "2024-05-10": { cardsReviewed: 4, correctCount: 3, totalCount: 4 },
    "2024-05-04": { cardsReviewed: 2, correctCount: 1, totalCount: 2 },
    "2024-05-03": { cardsReviewed: 9, correctCount: 9, totalCount: 9 },
    "2024-04-20": 6,
    "2024-04-19": { cardsReviewed: 0, correctCount: 0, totalCount: 0 },
    "2023-01-01": { cardsReviewed: 1, correctCount: 0, totalCount: 1 },
    "2024-05-11": { cardsReviewed: 50, correctCount: 50, totalCount: 50 },
    garbage: { cardsReviewed: 70, correctCount: 70, totalCount: 70 },
    "2024-02-30": 5,
  };

  it.each<[StatsRange, number, number, number, number]>([
    ["7d", 6, 2, 4, 6],
    ["30d", 21, 4, 13, 15],
    ["1y", 21, 4, 13, 15],
    ["all", 22, 5, 13, 16],
  ])("%s: %s reviews on %s days, %s of %s correct; future and malformed keys never count", (range, reviewed, activeDays, correct, total) => {
    expect(rangeTotals(history, range, NOW)).toEqual({ reviewed, activeDays, correct, total });
  });

  it("keeps decks whose lastStudied is a number in range", () => {
    const decks = [
      testDeck({ id: "yesterday", lastStudied: at(4, 9) }),
      testDeck({ id: "first-day", lastStudied: String(new Date(2024, 4, 4).getTime()) }),
      testDeck({ id: "before", lastStudied: String(new Date(2024, 4, 4).getTime() - 1) }),
      testDeck({ id: "forty-days", lastStudied: at(3, 1) }),
      testDeck({ id: "never", lastStudied: null }),
      testDeck({ id: "blank", lastStudied: " " }),
    ];
    const ids = (range: StatsRange) => decksInRange(decks, range, NOW).map((deck) => deck.id);
    expect(ids("7d")).toEqual(["yesterday", "first-day"]);
    expect(ids("30d")).toEqual(["yesterday", "first-day", "before"]);
    expect(ids("1y")).toEqual(["yesterday", "first-day", "before", "forty-days"]);
    expect(ids("all")).toHaveLength(6);
  });
});

function documentWith(fields: Partial<AppData> & { range?: StatsRange }): AppData {
  const data = freshAppData();
  if (fields.range) data.settings.statsRange = fields.range;
  if (fields.decks) data.decks = fields.decks;
  if (fields.stats) data.stats = { ...data.stats, ...fields.stats };
  return data;
}

describe("statistics screen", () => {
  it("shows an empty document as zeros, flat bars and the never-studied state", () => {
    const screen = statisticsScreen(freshAppData(), NOW, () => "d");
    expect(screen.range).toBe("30d");
    expect(screen.cells.map((cell) => [cell.label, cell.value, cell.unit, cell.hint])).toEqual([
      ["Total reviews", "0", "", ""],
      ["Current streak", "0", "days", "best: 0"],
      ["Level", "1", "", "0/100 XP"],
      ["Cards mastered", "0", "", "of 0"],
    ]);
    expect(screen.accuracy).toMatchObject({ percent: 0, correctLine: "" });
    expect(screen.strongest).toEqual({ rows: [], empty: "never" });
    expect(screen.breakdown.rows.map((row) => [row.label, row.count, row.percentText])).toEqual([
      ["Easy", 0, "0%"], ["Good", 0, "0%"], ["Hard", 0, "0%"], ["Again", 0, "0%"],
    ]);
    expect(screen.reviews.bars).toHaveLength(30);
    expect(screen.reviews.bars.every((bar) => bar.height === 0)).toBe(true);
  });

  it("counts a history of plain numbers as reviews without accuracy", () => {
    const screen = statisticsScreen(documentWith({ stats: { ...freshAppData().stats, dailyHistory: { "2024-05-09": 5, "2024-05-10": 3 } as never } }), NOW);
    expect([screen.cells[0]!.value, screen.cells[0]!.hint, screen.accuracy.percent, screen.accuracy.correctLine]).toEqual(["8", "2 active days", 0, ""]);
  });

  it("fills the other cells from the stats and cards", () => {
    const cards = [testCard({ reps: 5 }), testCard({ reps: 4 }), testCard({ reps: 12 })];
    const data = documentWith({ decks: [testDeck({ cards })], stats: { ...freshAppData().stats, streak: 3, longestStreak: 9, totalXp: 5050 } });
    expect(statisticsScreen(data, NOW).cells.slice(1).map((cell) => [cell.value, cell.hint])).toEqual([
      ["3", "best: 9"], ["10", "550/1000 XP"], ["2", "of 3"],
    ]);
  });

  it.each([
    [{ correct: 1, total: 3 }, 33, "1 / 3 correct"],
    [{ correct: 2, total: 3 }, 67, "2 / 3 correct"],
    [{ correct: 4, total: 4 }, 100, "4 / 4 correct"],
  ])("an accuracy of %j rings %s%%", (totals, percent, line) => {
    const history = { "2024-05-10": { cardsReviewed: totals.total, correctCount: totals.correct, totalCount: totals.total } };
    const ring = statisticsScreen(documentWith({ stats: { ...freshAppData().stats, dailyHistory: history as never } }), NOW).accuracy;
    expect([ring.percent, ring.correctLine]).toEqual([percent, line]);
    expect(ring.dashOffset).toBeCloseTo(2 * Math.PI * 67 * (1 - percent / 100));
  });
});

describe("strongest decks and answer breakdown", () => {
  const decks = () => [
    testDeck({ id: "recent", name: "Recent", accuracyHistory: [100, 50], lastStudied: at(4, 9), cards: [testCard({ ratings: [5, 4, 4, 3, 2, 1, 0] })] }),
    testDeck({ id: "old", name: "Old", accuracyHistory: [10, 100, 90, 90, 90, 80], lastStudied: at(3, 1), cards: [testCard({ ratings: [5, 5, 5] })] }),
    testDeck({ id: "tie", name: "Tie", accuracyHistory: [75], lastStudied: at(4, 8) }),
    testDeck({ id: "unread", name: "Unread", accuracyHistory: [99], lastStudied: "soon", cards: [testCard({ ratings: [1] })] }),
    testDeck({ id: "unstudied", name: "Unstudied", cards: [testCard({ ratings: [4] })] }),
  ];

  it.each<[StatsRange, string[]]>([
    ["7d", ["recent", "tie"]],
    ["30d", ["recent", "tie"]],
    ["1y", ["old", "recent", "tie"]],
    ["all", ["unread", "old", "recent", "tie"]],
  ])("on %s lists %j", (range, ids) => {
    const { rows, empty } = statisticsScreen(documentWith({ decks: decks(), range }), NOW).strongest;
    expect(rows.map((row) => row.deckId)).toEqual(ids);
    expect(empty).toBeNull();
  });

  it("keeps the best five and shows each accuracy, and tells an empty range from no history", () => {
    const many = [60, 90, 70, 90, 50, 80].map((accuracy, i) => testDeck({ id: `d${i}`, accuracyHistory: [accuracy], lastStudied: at(4, 10, 9) }));
    const { rows } = statisticsScreen(documentWith({ decks: many, range: "7d" }), NOW).strongest;
    expect(rows.map((row) => `${row.deckId} ${row.accuracyText}`)).toEqual(["d1 90%", "d3 90%", "d5 80%", "d2 70%", "d0 60%"]);
    expect(statisticsScreen(documentWith({ decks: [decks()[1]!], range: "7d" }), NOW).strongest).toEqual({ rows: [], empty: "range" });
  });

  it.each<[StatsRange, string, number[], number[]]>([
    // Recent: Easy 1, Good 2, Hard 2 (3 and 2), Again 2 (1 and 0).
    ["7d", "last 7d", [1, 2, 2, 2], [14, 29, 29, 29]],
    ["1y", "last 1y", [4, 2, 2, 2], [40, 20, 20, 20]],
    ["all", "all time", [4, 3, 2, 3], [33, 25, 17, 25]],
  ])("on %s (%s) counts %j", (range, hint, counts, percents) => {
    const breakdown = statisticsScreen(documentWith({ decks: decks(), range }), NOW).breakdown;
    expect(breakdown.hint).toBe(hint);
    expect(breakdown.rows.map((row) => row.count)).toEqual(counts);
    expect(breakdown.rows.map((row) => row.percent)).toEqual(percents);
  });
});
