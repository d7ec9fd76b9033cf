// Date-sensitive: the test script also runs this file under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so expectations are written in local time.
import { describe, expect, it } from "vitest";
import { localDateKey } from "../dates";
import { createScheduler, Rating } from "./fsrs";
import {
  formatIntervalLabel,
  intervalLabel,
  qualityToRating,
  recordReview,
  scheduleReview,
  toSchedulerCard,
  type ReviewPatch,
  type SchedulableCard,
} from "./review";

const MINUTE = 60_000;
const DAY = 86_400_000;
/** Noon local time on 1 May 2024. */
const MAY_1 = new Date(2024, 4, 1, 12, 0);

const newCard = (extra: Partial<SchedulableCard> = {}): SchedulableCard => ({
  id: "c1",
  reps: 0,
  due: null,
  interval: 1,
  correctCount: 0,
  ratings: [],
  ...extra,
});

/** An instant on 1 May 2024 whose local date equals its UTC date. */
function instantWhereDatesAgree(): Date {
  for (let hour = 0; hour < 24; hour++) {
    const d = new Date(Date.UTC(2024, 4, 1, hour, 30));
    if (localDateKey(d) === d.toISOString().slice(0, 10)) return d;
  }
  throw new Error("no such hour");
}

/** Days since the epoch of the UTC date of an instant. */
const utcDay = (d: Date) => Math.floor(d.getTime() / DAY);

const utcOffsetMinutes = -MAY_1.getTimezoneOffset();

describe("qualityToRating", () => {
  it.each([
    [-1, Rating.Again],
    [0, Rating.Again],
    [1, Rating.Again],
    [2, Rating.Hard],
    [3, Rating.Good],
    [4, Rating.Good],
    [5, Rating.Easy],
    [6, Rating.Easy],
  ])("maps quality %s to rating %s", (quality, rating) => {
    expect(qualityToRating(quality)).toBe(rating);
  });
});

describe("scheduleReview", () => {
  it("schedules a new card graded Good", () => {
    const card = newCard();
    const patch = scheduleReview(card, 4, MAY_1);
    expect(patch).toEqual({
      introducedOn: "2024-05-01",
      lastReview: "2024-05-01",
      reps: 1,
      interval: 3,
      due: "2024-05-04",
      dueDate: MAY_1.getTime() + 3 * DAY,
      stability: 2.3065,
      fsrsDifficulty: 2.11810397,
    });
    expect(card).toEqual(newCard());
  });

  it.each([
    [1, 1, "2024-05-02"],
    [2, 2, "2024-05-03"],
    [4, 3, "2024-05-04"],
    [5, 8, "2024-05-09"],
  ])("gives a new card graded %s an interval of %s days", (quality, interval, due) => {
    expect(scheduleReview(newCard(), quality, MAY_1)).toMatchObject({ interval, due });
  });

  it("labels the buttons of a new card 1d, 2d, 3d and 1w", () => {
    expect([1, 2, 4, 5].map((q) => intervalLabel(newCard(), q, MAY_1))).toEqual(["1d", "2d", "3d", "1w"]);
  });

  it("counts 0 elapsed days for a re-queued card graded again the same day", () => {
    const first = instantWhereDatesAgree();
    const again = scheduleReview(newCard(), 1, first);
    const requeued = { ...newCard(), ...again };
    const good = scheduleReview(requeued, 4, new Date(first.getTime() + MINUTE));
    expect(good).toMatchObject({ interval: 3, stability: 0.212, reps: 2 });
    expect(good).not.toHaveProperty("introducedOn");
    expect({ ...requeued, ...good }.introducedOn).toBe(again.introducedOn);
  });

  it("takes difficulty 5 for a reviewed card without one", () => {
    const now = MAY_1;
    const card = newCard({ reps: 4, stability: 5, interval: 5, lastReview: "2024-04-26" });
    expect(toSchedulerCard(card, now).difficulty).toBe(5);
    const withFive = scheduleReview({ ...card, fsrsDifficulty: 5 }, 4, now);
    expect(scheduleReview(card, 4, now)).toEqual(withFive);
    expect(withFive.fsrsDifficulty).toBe(createScheduler().next_difficulty(5, Rating.Good));
  });

  it.each([
    ["stability 0", { stability: 0 }],
    ["stability above 36500", { stability: 36500.5 }],
    ["no stability", { stability: undefined }],
    ["stability NaN", { stability: Number.NaN }],
    ["difficulty 0", { stability: 5, fsrsDifficulty: 0 }],
    ["difficulty 11", { stability: 5, fsrsDifficulty: 11 }],
    ["a last review the scheduler refuses", { stability: 5, fsrsDifficulty: 5, interval: -3, lastReview: undefined }],
  ])("schedules a reviewed card with %s as new and still counts the review", (_, fields) => {
    const card = newCard({ reps: 3, interval: 4, lastReview: "2024-04-27", ...fields });
    const patch = scheduleReview(card, 4, MAY_1);
    expect(patch).toMatchObject({ reps: 4, interval: 3, stability: 2.3065, fsrsDifficulty: 2.11810397 });
    expect(patch).not.toHaveProperty("introducedOn");
  });

  it("reads elapsed days from the last review day when present, else from the interval", () => {
    const card = newCard({ reps: 2, stability: 10, fsrsDifficulty: 4, interval: 6, lastReview: "2024-04-28" });
    const elapsed = createScheduler().next(toSchedulerCard(card, MAY_1), MAY_1, Rating.Good).elapsed_days;
    expect(elapsed).toBe(utcDay(MAY_1) - Date.UTC(2024, 3, 28) / DAY);
    for (const lastReview of [undefined, "garbage"]) {
      const fromInterval = toSchedulerCard({ ...card, lastReview }, MAY_1);
      expect(fromInterval.last_review!.getTime()).toBe(MAY_1.getTime() - 6 * DAY);
    }
  });

  it("never counts negative days and follows the UTC date of now at every hour", () => {
    const card = newCard({ reps: 1, stability: 2.3065, fsrsDifficulty: 2.11810397, lastReview: "2024-05-01" });
    const scheduler = createScheduler();
    for (let hour = 0; hour < 48; hour++) {
      const now = new Date(2024, 4, 1, hour, 15);
      const expected = Math.max(0, utcDay(now) - Date.UTC(2024, 4, 1) / DAY);
      expect(scheduler.next(toSchedulerCard(card, now), now, Rating.Good).elapsed_days, `hour ${hour}`).toBe(expected);
    }
  });

  it.runIf(utcOffsetMinutes > 0)("east of UTC: a second review just after local midnight counts 0 days", () => {
    const first = new Date(2024, 4, 2, 0, 5);
    expect(first.toISOString().slice(0, 10)).toBe("2024-05-01");
    const again = scheduleReview(newCard(), 1, first);
    expect(again.lastReview).toBe("2024-05-02");
    const second = new Date(first.getTime() + MINUTE);
    const card = { ...newCard(), ...again };
    expect(createScheduler().next(toSchedulerCard(card, second), second, Rating.Good).elapsed_days).toBe(0);
    // Scheduled as a review, not as new: the stability of the lapse is kept.
    expect(scheduleReview(card, 4, second)).toMatchObject({ reps: 2, stability: 0.212, interval: 3 });
  });

  it.runIf(utcOffsetMinutes < 0)("west of UTC: late in the local evening the same day already counts 1", () => {
    const first = new Date(2024, 4, 1, 9, 0);
    const late = new Date(2024, 4, 1, 23, 0);
    expect(late.toISOString().slice(0, 10)).toBe("2024-05-02");
    const card = { ...newCard(), ...scheduleReview(newCard(), 1, first) };
    expect(createScheduler().next(toSchedulerCard(card, late), late, Rating.Good).elapsed_days).toBe(1);
    expect(scheduleReview(card, 4, late).stability).toBeGreaterThan(0.212);
  });

  it("writes the due day as the local key of the scheduled instant", () => {
    for (const hour of [0, 1, 11, 22, 23]) {
      const now = new Date(2024, 10, 2, hour, 30);
      const patch = scheduleReview(newCard(), 5, now);
      expect(patch.due).toBe(localDateKey(new Date(patch.dueDate)));
      expect(patch.dueDate - now.getTime()).toBe(8 * DAY);
    }
  });
});

describe("formatIntervalLabel", () => {
  it.each([
    [1, "1d"],
    [6, "6d"],
    [7, "1w"],
    [10, "1w"],
    [11, "2w"],
    [29, "4w"],
    [30, "1mo"],
    [45, "2mo"],
    [36500, "1217mo"],
  ])("labels %s days %s", (days, label) => {
    expect(formatIntervalLabel(days)).toBe(label);
  });
});

describe("recordReview", () => {
  const patch: ReviewPatch = scheduleReview(newCard(), 4, MAY_1);
  const deckA = () => ({
    id: "a",
    name: "A",
    cards: [
      { ...newCard({ id: "x" }), front: "x" },
      { ...newCard({ id: "c1" }), front: "one", custom: { kept: true } },
    ],
  });
  const deckB = () => ({ id: "b", name: "B", cards: [{ ...newCard({ id: "c2" }), front: "two" }] });

  it("replaces only the stored card, in place, keeping unknown members", () => {
    const decks = [deckA(), deckB()];
    const before = structuredClone(decks);
    const result = recordReview(decks, "a", "c1", patch, 4);
    expect(decks).toEqual(before);
    expect(result).not.toBe(decks);
    expect(result[1]).toBe(decks[1]);
    expect(result[0]!.cards[0]).toBe(decks[0]!.cards[0]);
    expect(result[0]!.cards[1]).toEqual({
      ...decks[0]!.cards[1],
      ...patch,
      correctCount: 1,
      ratings: [4],
    });
    expect(result[0]!.name).toBe("A");
  });

  it("writes introducedOn only when the patch has it", () => {
    const decks = [{ id: "a", cards: [newCard({ reps: 2, stability: 3, introducedOn: "2024-04-01" })] }];
    const later = scheduleReview(decks[0]!.cards[0]!, 4, MAY_1);
    expect(recordReview(decks, "a", "c1", later, 4)[0]!.cards[0]!.introducedOn).toBe("2024-04-01");
  });

  it.each([
    [1, 0],
    [2, 1],
    [4, 1],
    [5, 1],
  ])("counts quality %s as %s correct", (quality, added) => {
    const result = recordReview([deckB()], "b", "c2", patch, quality);
    expect(result[0]!.cards[0]!.correctCount).toBe(added);
  });

  it("keeps the last 20 qualities and tolerates missing counters", () => {
    let decks = [{ id: "b", cards: [{ id: "c2" } as SchedulableCard] }];
    for (let i = 1; i <= 25; i++) decks = recordReview(decks, "b", "c2", patch, (i % 5) + 1);
    const card = decks[0]!.cards[0]!;
    expect(card.ratings).toHaveLength(20);
    expect(card.ratings).toEqual(Array.from({ length: 20 }, (_, k) => ((k + 6) % 5) + 1));
    expect(card.correctCount).toBe(20);
  });

  it("finds the first deck holding the card when no deck is named", () => {
    const decks = [deckB(), deckA(), { id: "c", cards: [newCard({ id: "c1" })] }];
    const result = recordReview(decks, null, "c1", patch, 4);
    expect(result[1]!.cards[1]!.reps).toBe(1);
    expect(result[2]).toBe(decks[2]);
  });

  it.each([
    ["a missing deck", "zz", "c1"],
    ["a card that left the deck", "b", "c1"],
    ["a card in no deck", null, "gone"],
  ])("stores nothing for %s", (_, deckId, cardId) => {
    const decks = [deckA(), deckB()];
    expect(recordReview(decks, deckId, cardId, patch, 4)).toBe(decks);
  });
});

describe("stored document shapes", () => {
  // The stored records carry many more members; the scheduling helpers accept
  // them as they are and hand back the same record types.
  interface StoredCard {
    id: string;
    type?: string;
    front: string;
    back: string;
    tags: string[];
    createdAt: string;
    due: string | null;
    dueDate?: number;
    interval: number;
    ease: number;
    reps: number;
    correctCount: number;
    ratings: number[];
    stability?: number;
    fsrsDifficulty?: number;
    lastReview?: string;
    introducedOn?: string;
    [member: string]: unknown;
  }
  interface StoredDeck {
    id: string;
    name: string;
    cards: StoredCard[];
    [member: string]: unknown;
  }

  it("records a review on a stored deck and keeps its type", () => {
    const stored: StoredCard = {
      id: "s1", front: "f", back: "b", tags: [], createdAt: "2024-05-01T00:00:00.000Z",
      due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], legacy: 1,
    };
    const decks: StoredDeck[] = [{ id: "d", name: "D", cards: [stored], extra: true }];
    const result: StoredDeck[] = recordReview(decks, "d", "s1", scheduleReview(stored, 5, MAY_1), 5);
    const card: StoredCard = result[0]!.cards[0]!;
    expect(card).toMatchObject({ ease: 2.5, legacy: 1, reps: 1, interval: 8, ratings: [5], correctCount: 1 });
    expect(result[0]!.extra).toBe(true);
  });
});
