import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { parseResumeRecord, parseTimerRecord, resumedSession, timerRecord } from "./resume";
import { createSession } from "./session";

const card = testCard();
const deck = testDeck({ id: "d", colour: "#336699", cards: [card] });
const decks = [deck];
const saved = {
  ...createSession({ deckId: "d", mode: "type", cards: [card, testCard()], goalCount: 10, deckColour: "#336699", now: 1000 }),
  currentIndex: 1, completed: 1, ratings: [4], activeMs: 8000, lastActiveAt: 9000,
};
const text = (fields: Record<string, unknown> = {}) => JSON.stringify({ ...saved, ...fields });

describe("resume record", () => {
  it.each([
    ["no record", null],
    ["not JSON", "{"],
    ["not an object", "[1]"],
    ["a deck id that is not a string", text({ deckId: 7 })],
    ["a deck that is gone", text({ deckId: "gone" })],
    ["no cards", text({ cards: [] })],
    ["cards that are not card records", text({ cards: [1, 2] })],
    ["a position past the list", text({ currentIndex: 2 })],
    ["a position that is not whole", text({ currentIndex: 0.5 })],
    ["a negative position", text({ currentIndex: -1 })],
    ["no card left in any deck", text({ cards: [testCard(), testCard()] })],
  ])("refuses %s", (_, record) => {
    expect(parseResumeRecord(record, decks)).toBeNull();
  });

  it("takes a valid record as it was and resumes it without counting the time away", () => {
    const session = parseResumeRecord(text(), decks)!;
    expect(session).toEqual(saved);
    expect(resumedSession(session, 50_000)).toEqual({ ...saved, lastActiveAt: 50_000 });
  });

  it("accepts a mixed session whose card sits in any deck", () => {
    expect(parseResumeRecord(text({ deckId: "mixed", deckColour: "var(--surface)" }), decks)?.deckId).toBe("mixed");
  });

  it("fills counters, times and colour that are missing or broken, and reads an old mode", () => {
    const record = text({
      mode: "smart", completed: undefined, goalCount: "ten", uniqueCount: 99, startTime: null, earnedXp: 40,
      deckColour: undefined, activeMs: -3, ratings: "4",
    });
    const session = parseResumeRecord(record, decks)!;
    expect(session).toMatchObject({ mode: "classic", completed: 0, ratings: [], goalCount: 2, uniqueCount: 2, startTime: 9000, earnedXp: 0, deckColour: "#336699" });
    expect(session.activeMs).toBeUndefined();
  });
});

describe("speed timer record", () => {
  it.each([
    [timerRecord(3, 100), 10, 3],
    [timerRecord(30, 100), 10, 10],
    [JSON.stringify({ remainingSeconds: 0.4 }), 10, 1],
    [JSON.stringify({ remainingSeconds: 0 }), 10, null],
    [JSON.stringify({ remainingSeconds: -2 }), 10, null],
    [JSON.stringify({ remainingSeconds: "4" }), 10, null],
    ["oops", 10, null],
    [null, 10, null],
  ])("%s with a full time of %s starts from %s", (record, full, seconds) => {
    expect(parseTimerRecord(record, full)).toBe(seconds);
  });

  it("writes the seconds and the time of writing", () => {
    expect(JSON.parse(timerRecord(4, 1234))).toEqual({ remainingSeconds: 4, savedAt: 1234 });
  });
});
