// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { freshAppData } from "../defaults";
import type { AppData, Card, Deck } from "../types";
import { dashboardStatCells } from "./dashboard-cells";
import { dueToday } from "./due-today";
import { levelBar } from "./level-bar";
import { todaysReview } from "./todays-review";

// Friday 10 May 2024, mid-afternoon.
const NOW = new Date(2024, 4, 10, 15, 30);
const HOUR = 3_600_000;

const cards = (n: number, fields: Partial<Card> = {}) => Array.from({ length: n }, () => testCard(fields));

function documentOf(decks: Deck[], fields: { settings?: Partial<AppData["settings"]>; stats?: Partial<AppData["stats"]> } = {}): AppData {
  const data = freshAppData();
  return { ...data, decks, settings: { ...data.settings, ...fields.settings }, stats: { ...data.stats, ...fields.stats } };
}

describe("level bar", () => {
  it.each([
    [0, "Level 1", "0%", "0/100 XP"],
    [undefined, "Level 1", "0%", "0/100 XP"],
    [170, "Level 2", "35%", "70/200 XP"],
    [5050, "Level 10", "55%", "550/1000 XP"],
    [298, "Level 2", "99%", "198/200 XP"],
  ])("%s XP shows %s, %s, %s", (totalXp, title, percentText, xpText) => {
    expect(levelBar(totalXp)).toMatchObject({ title, percentText, xpText });
  });
});

describe("today's review", () => {
  const decks = () => [
    testDeck({ cards: [...cards(3, { reps: 2, due: "2024-05-01" }), ...cards(30), testCard({ reps: 1, introducedOn: "2024-05-10", due: "2024-05-15" })] }),
    testDeck({ cards: cards(2, { reps: 4, due: "2024-05-10" }) }),
    testDeck({ cards: cards(4, { reps: 4, due: "2024-05-11" }) }),
  ];

  it.each([
    ["the default limits", {}, 24, "~6 min", "35 due, capped to 24 by your study limits"],
    ["a session size of 3", { dailyGoal: 3 }, 3, "~1 min", "35 due, capped to 3 by your study limits"],
    ["no new cards", { newCardsPerDay: 0 }, 5, "~1 min", "35 due, capped to 5 by your study limits"],
    ["room for every card", { newCardsPerDay: 500 }, 35, "~9 min", ""],
  ])("with %s offers %s cards", (_, settings, count, estimate, capped) => {
    expect(todaysReview(documentOf(decks(), { settings }), NOW)).toEqual({
      count, dueTotal: 35, deckCount: 2, mixedFrom: "Mixed from 2 decks", estimate, capped,
    });
  });

  it("estimates a single card at a minute and an empty queue not at all", () => {
    expect(todaysReview(documentOf([testDeck({ cards: cards(1) })]), NOW)).toMatchObject({ count: 1, mixedFrom: "Mixed from 1 deck", estimate: "~1 min", capped: "" });
    expect(todaysReview(documentOf([]), NOW)).toMatchObject({ count: 0, mixedFrom: "Mixed from 0 decks", estimate: "" });
  });
});

describe("dashboard stat cells", () => {
  const figures = (data: AppData) => dashboardStatCells(data, NOW).cells.map((cell) => `${cell.label}: ${cell.value}${cell.unit} (${cell.hint})`);

  it("reads today's entry, the streak and the cards", () => {
    const data = documentOf([testDeck({ cards: [testCard({ reps: 5 }), testCard({ reps: 1 })] })], {
      stats: { streak: 4, longestStreak: 9, dailyHistory: { "2024-05-10": { cardsReviewed: 3, xpGained: 15, correctCount: 1, totalCount: 3 } } },
    });
    expect(figures(data)).toEqual(["Reviewed today: 3 (cards)", "Accuracy: 33% (today)", "Streak: 4days (best: 9d)", "Cards mastered: 1 (of 2)"]);
    expect(dashboardStatCells(data, NOW).flameLit).toBe(true);
  });

  it.each([
    ["no entry today", {}, "Reviewed today: 0 (none yet)"],
    ["an older plain number", { "2024-05-10": 5 }, "Reviewed today: 5 (cards)"],
    ["yesterday's entry only", { "2024-05-09": { cardsReviewed: 2, xpGained: 0, correctCount: 2, totalCount: 2 } }, "Reviewed today: 0 (none yet)"],
  ])("with %s shows no accuracy", (_, dailyHistory, reviewed) => {
    const data = documentOf([], { stats: { dailyHistory: dailyHistory as AppData["stats"]["dailyHistory"] } });
    expect(figures(data).slice(0, 3)).toEqual([reviewed, "Accuracy: - (today)", "Streak: 0days (best: 0d)"]);
    expect(dashboardStatCells(data, NOW).flameLit).toBe(false);
  });
});

describe("due today", () => {
  it("lists the five decks with most due cards, ties in deck order, with every figure", () => {
    const decks = [
      testDeck({ id: "a", cards: cards(2), streak: 3, lastStudied: String(NOW.getTime() - 3 * HOUR), accuracyHistory: [100, 50] }),
      testDeck({ id: "b", cards: [...cards(5), ...cards(3, { reps: 1, due: "2024-06-01" })], lastStudied: "not a time" }),
      testDeck({ id: "c", cards: cards(2, { reps: 1, due: "2024-05-11" }) }),
      testDeck({ id: "d", cards: cards(2, { due: "2024-05-10" }), lastStudied: String(NOW.getTime() - 30 * HOUR) }),
      ...["e", "f", "g"].map((id) => testDeck({ id, cards: cards(1) })),
    ];
    const due = dueToday(decks, NOW);
    expect([due.deckCountText, due.dueTotalText, due.empty]).toEqual(["6 decks", "12 cards", null]);
    expect(due.rows.map((row) => [row.deckId, row.dueText])).toEqual([["b", "5 DUE"], ["a", "2 DUE"], ["d", "2 DUE"], ["e", "1 DUE"], ["f", "1 DUE"]]);
    expect(due.rows.slice(0, 3).map((row) => [row.cardsText, row.studiedText, row.streak, row.streakTitle, row.accuracyText])).toEqual([
      ["8 cards", "", 0, "", ""],
      ["2 cards", "3h ago", 3, "3 day deck streak", "75%"],
      ["2 cards", "yesterday", 0, "", ""],
    ]);
  });

  it.each([
    ["no decks", [], "no-decks", "0 decks"],
    ["nothing due", [testDeck({ cards: cards(2, { reps: 1, due: "2024-05-11" }) })], "caught-up", "0 decks"],
  ])("with %s shows its empty state", (_, decks, empty, deckCountText) => {
    expect(dueToday(decks, NOW)).toEqual({ deckCountText, dueTotalText: "0 cards", rows: [], empty });
  });
});
