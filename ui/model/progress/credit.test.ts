// Date-sensitive: the test script also runs this file under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { localDateKey } from "../dates";
import { testDeck } from "../decks/test-decks";
import { freshAppData } from "../defaults";
import type { AppData, Card, Deck, StudySession } from "../types";
import { creditSession } from "./credit";

const NOW = new Date(2024, 4, 10, 15, 30);

function session(cards: Card[], ratings: number[], fields: Partial<StudySession> = {}): StudySession {
  return {
    deckId: "mixed", mode: "classic", cards, currentIndex: cards.length, completed: ratings.length, ratings,
    startTime: NOW.getTime() - 60_000, goalCount: 20, uniqueCount: cards.length, earnedXp: 0, deckColour: "var(--surface)",
    ...fields,
  };
}

function documentOf(decks: Deck[]): AppData {
  return { ...freshAppData(), decks };
}

/** The instant `days` calendar days before `now`, at the given local hour. */
const daysBefore = (now: Date, days: number, hour = 12, minute = 0) =>
  new Date(now.getFullYear(), now.getMonth(), now.getDate() - days, hour, minute);

describe("crediting a finished session", () => {
  it("adds answers, XP and the day's history, converting an older plain-number entry", () => {
    const cards = Array.from({ length: 20 }, () => testCard());
    const data = documentOf([testDeck({ cards })]);
    data.stats.totalReviewed = 7;
    (data.stats.dailyHistory as Record<string, unknown>)["2024-05-10"] = 12;
    const before = structuredClone(data);

    const ratings = [...Array<number>(18).fill(4), 1, 4, 2, 4];
    const credited = creditSession(data, session(cards, ratings), NOW);

    expect(credited.stats).toMatchObject({ totalReviewed: 29, totalXp: 170, level: 2, xp: 70, streak: 1, longestStreak: 1, lastStudyDate: "2024-05-10" });
    expect(credited.stats.dailyHistory["2024-05-10"]).toEqual({ cardsReviewed: 34, xpGained: 170, correctCount: 20, totalCount: 22 });
    expect(data).toEqual(before);
  });

  it("adds a second session of the same day to one entry and raises the streak once", () => {
    const cards = [testCard(), testCard()];
    const data = documentOf([testDeck({ cards })]);
    data.stats.streak = 4;
    data.stats.longestStreak = 9;
    data.stats.lastStudyDate = "2024-05-09";

    const first = creditSession(data, session(cards, [4, 4]), NOW);
    const second = creditSession(first, session(cards, [1, 4, 4], { uniqueCount: 2 }), new Date(2024, 4, 10, 21));

    expect(first.stats).toMatchObject({ streak: 5, longestStreak: 9 });
    expect(second.stats).toMatchObject({ streak: 5, longestStreak: 9, lastStudyDate: "2024-05-10", totalReviewed: 5 });
    expect(second.stats.dailyHistory["2024-05-10"]).toEqual({ cardsReviewed: 5, xpGained: 26 + 15, correctCount: 4, totalCount: 5 });
    expect(second.decks[0]!.streak).toBe(1);
    expect(second.decks[0]!.accuracyHistory).toEqual([100, 67]);
  });

  it.each([
    // finished at, last study day, streak before → after
    { now: new Date(2025, 0, 1, 0, 30), last: "2024-12-31", after: 4 },
    { now: new Date(2025, 0, 1, 0, 30), last: "2024-12-30", after: 1 },
    { now: new Date(2024, 11, 31, 23, 30), last: "2024-12-30", after: 4 },
    { now: new Date(2024, 11, 31, 23, 30), last: "2024-12-31", after: 3 },
    { now: new Date(2024, 11, 31, 23, 30), last: null, after: 1 },
  ])("finished at $now after a last study day $last gives a streak of $after", ({ now, last, after }) => {
    const card = testCard();
    const data = documentOf([testDeck({ cards: [card] })]);
    data.stats.streak = last === null ? 0 : 3;
    data.stats.lastStudyDate = last;
    expect(creditSession(data, session([card], [4]), now).stats.streak).toBe(after);
  });

  it.each([
    // deck last studied (days back, hour, minute) → deck streak after, from 6
    { days: 0, hour: 0, minute: 5, after: 6 },
    { days: 1, hour: 23, minute: 59, after: 7 },
    { days: 1, hour: 0, minute: 1, after: 7 },
    { days: 2, hour: 23, minute: 59, after: 1 },
  ])("a deck last studied $days day(s) back at $hour:$minute gets a streak of $after", ({ days, hour, minute, after }) => {
    for (const now of [new Date(2025, 0, 1, 0, 30), new Date(2024, 11, 31, 23, 30)]) {
      const card = testCard();
      const data = documentOf([testDeck({ cards: [card], streak: 6, lastStudied: String(daysBefore(now, days, hour, minute).getTime()) })]);
      const deck = creditSession(data, session([card], [4]), now).decks[0]!;
      expect(deck.streak).toBe(after);
      expect(deck.lastStudied).toBe(String(now.getTime()));
    }
  });

  it("continues both streaks from the calendar day before at every hour around daylight-saving changes", () => {
    // March, April, September, October and November hold both changes in either hemisphere.
    const broken: string[] = [];
    for (const [month, firstDay, lastDay] of [[2, 8, 12], [3, 4, 9], [8, 27, 30], [9, 25, 29], [10, 1, 5]] as const) {
      for (let day = firstDay; day <= lastDay; day++) {
        for (let minutes = 0; minutes < 24 * 60; minutes += 30) {
          const now = new Date(2024, month, day, 0, minutes);
          const card = testCard();
          const data = documentOf([testDeck({ cards: [card], streak: 2, lastStudied: String(daysBefore(now, 1, 0, 10).getTime()) })]);
          data.stats.streak = 2;
          data.stats.lastStudyDate = localDateKey(daysBefore(now, 1));
          const credited = creditSession(data, session([card], [4]), now);
          if (credited.stats.streak !== 3 || credited.decks[0]!.streak !== 3) broken.push(now.toString());
        }
      }
    }
    expect(broken).toEqual([]);
  });

  it("credits each contributing deck once in a mixed session and leaves the others as they were", () => {
    const [a1, a2, b1, gone] = [testCard(), testCard(), testCard(), testCard()];
    const a = testDeck({ cards: [a1!, a2!] });
    const b = testDeck({ cards: [b1!], accuracyHistory: Array.from({ length: 30 }, (_, i) => i) });
    const idle = testDeck({ cards: [testCard()] });
    // The same card also stands in a later deck: only the first deck holding it counts.
    const copyHolder = testDeck({ cards: [{ ...a1! }] });
    const data = documentOf([idle, b, a, copyHolder]);

    const credited = creditSession(data, session([b1!, a1!, gone!, a2!, a1!], [4, 1, 4, 4, 4]), NOW);

    expect(credited.decks[0]).toBe(idle);
    expect(credited.decks[3]).toBe(copyHolder);
    expect(credited.decks[1]!.accuracyHistory).toEqual([...Array.from({ length: 29 }, (_, i) => i + 1), 80]);
    expect(credited.decks[2]!.accuracyHistory).toEqual([80]);
    expect(b.accuracyHistory).toHaveLength(30);
  });
});
