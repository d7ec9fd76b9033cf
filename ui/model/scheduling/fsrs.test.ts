import { isDeepStrictEqual } from "node:util";
import { describe, expect, it } from "vitest";
import {
  createScheduler,
  elapsedUtcDays,
  emptyCard,
  FSRSError,
  FSRSValidationError,
  Rating,
  round8,
  S_MAX,
  S_MIN,
  State,
  type SchedulerCard,
} from "./fsrs";

const DAY = 86_400_000;
const scheduler = createScheduler();
const GRADES = [Rating.Again, Rating.Hard, Rating.Good, Rating.Easy] as const;
const T0 = new Date("2024-05-01T10:00:00.000Z");

function reviewCard(difficulty: number, stability: number, lastReview: Date): SchedulerCard {
  return { due: lastReview, stability, difficulty, elapsed_days: 0, scheduled_days: 0, state: State.Review, last_review: lastReview };
}

function outcomes(card: SchedulerCard, now: Date) {
  return GRADES.map((g) => {
    const o = scheduler.next(card, now, g);
    return { D: o.difficulty, S: o.stability, I: o.scheduled_days };
  });
}

describe("model constants", () => {
  it("derives decay, factor and an interval modifier of exactly 1", () => {
    expect(scheduler.decay).toBe(-0.1542);
    expect(scheduler.factor).toBe(0.98034649);
    expect(scheduler.intervalModifier).toBe(1);
    expect(scheduler.forgetting_curve(2.3065, 2.3065)).toBe(0.9);
  });

  it("rounds halves towards positive infinity", () => {
    expect(round8(0.123456785)).toBe(0.12345679);
    expect(round8(-0.123456785)).toBe(-0.12345678);
  });

  it.each([
    [0, "Requested retention rate should be in the range (0,1]"],
    [-0.1, "Requested retention rate should be in the range (0,1]"],
    [1.01, "Requested retention rate should be in the range (0,1]"],
    [Number.NaN, "Requested retention rate should be in the range (0,1]"],
  ])("refuses request_retention %s", (request_retention, message) => {
    expect(() => createScheduler({ request_retention })).toThrow(new FSRSValidationError(message));
  });

  it("accepts request_retention 1", () => {
    expect(createScheduler({ request_retention: 1 }).intervalModifier).toBe(0);
  });
});

describe("named steps", () => {
  it("gives initial states per grade, the Easy difficulty unclamped", () => {
    expect(GRADES.map((g) => scheduler.init_stability(g))).toEqual([0.212, 1.2931, 2.3065, 8.2956]);
    expect(GRADES.map((g) => scheduler.init_difficulty(g))).toEqual([6.4133, 5.11217071, 2.11810397, -4.7716307]);
    expect(scheduler.init_state(Rating.Easy)).toEqual({ difficulty: 1, stability: 8.2956 });
  });

  it.each([
    [0, 1],
    [0.4, 1],
    [0.5, 1],
    [1.5, 2],
    [36499.6, 36500],
    [50000, 36500],
  ])("next_interval(%s) = %s", (s, days) => {
    expect(scheduler.next_interval(s)).toBe(days);
  });

  it("damps difficulty changes towards 10 and reverts towards the Easy value", () => {
    expect(scheduler.linear_damping(3.0194, 10)).toBe(0);
    expect(scheduler.linear_damping(-3.0194, 1)).toBe(-3.0194);
    expect(scheduler.mean_reversion(-4.7716307, 5)).toBe(round8(0.001 * -4.7716307 + 0.999 * 5));
    expect(scheduler.next_difficulty(10, Rating.Again)).toBeLessThanOrEqual(10);
    expect(scheduler.next_difficulty(1, Rating.Easy)).toBe(1);
    expect(scheduler.next_difficulty(9.99, Rating.Again)).toBeLessThanOrEqual(10);
  });

  it("keeps stability on success when R = 1 and never raises it on a lapse", () => {
    expect(scheduler.next_recall_stability(5, 2.3065, 1, Rating.Good)).toBe(2.3065);
    const s = scheduler.next_state({ difficulty: 1, stability: 0.05 }, 30, Rating.Again);
    expect(s.stability).toBeLessThanOrEqual(0.05);
    expect(scheduler.next_forget_stability(2.11810397, 2.3065, 1)).toBe(0.52337685);
  });

  it.each([
    [{ difficulty: 5, stability: 3 }, -1, 3, 'Invalid delta_t "-1"'],
    [{ difficulty: 5, stability: 3 }, 1, 5, 'Invalid grade "5"'],
    [{ difficulty: 5, stability: 3 }, 1, -1, 'Invalid grade "-1"'],
    [{ difficulty: 0.5, stability: 3 }, 1, 3, "Invalid memory state { difficulty: 0.5, stability: 3 }"],
    [{ difficulty: 5, stability: 0.0001 }, 1, 3, "Invalid memory state { difficulty: 5, stability: 0.0001 }"],
  ])("next_state(%o, %s, %s) fails with %s", (memory, t, g, message) => {
    expect(() => scheduler.next_state(memory, t, g)).toThrow(new FSRSValidationError(message));
  });

  it("returns the initial state for an empty memory and the same memory for Manual", () => {
    expect(scheduler.next_state({ difficulty: 0, stability: 0 }, 0, Rating.Hard)).toEqual({ difficulty: 5.11217071, stability: 1.2931 });
    expect(scheduler.next_state({ difficulty: 4, stability: 7 }, 3, Rating.Manual)).toEqual({ difficulty: 4, stability: 7 });
  });

  it("counts elapsed days between UTC calendar dates", () => {
    expect(elapsedUtcDays(new Date("2024-05-01T23:59:59Z"), new Date("2024-05-02T00:00:00Z"))).toBe(1);
    expect(elapsedUtcDays(new Date("2024-05-01T00:00:00Z"), new Date("2024-05-01T23:59:59Z"))).toBe(0);
    expect(elapsedUtcDays(new Date("2024-05-03T00:00:00Z"), new Date("2024-05-01T12:00:00Z"))).toBe(-2);
    expect(elapsedUtcDays(new Date("1969-12-31T23:00:00Z"), new Date("1970-01-01T01:00:00Z"))).toBe(1);
  });
});

describe("next", () => {
  it("schedules a new card", () => {
    expect(outcomes(emptyCard(T0), T0)).toEqual([
      { D: 6.4133, S: 0.212, I: 1 },
      { D: 5.11217071, S: 1.2931, I: 2 },
      { D: 2.11810397, S: 2.3065, I: 3 },
      { D: 1, S: 8.2956, I: 8 },
    ]);
  });

  it("schedules a review card 3 days after its last review", () => {
    const last = new Date(T0.getTime() - 3 * DAY);
    expect(scheduler.forgetting_curve(3, 2.3065)).toBe(0.88094796);
    expect(outcomes(reviewCard(2.11810397, 2.3065, last), T0)).toEqual([
      { D: 7.39450274, S: 0.63685069, I: 1 },
      { D: 4.75285849, S: 9.23487052, I: 9 },
      { D: 2.11121424, S: 13.82690327, I: 14 },
      { D: 1, S: 23.88306328, I: 24 },
    ]);
  });

  it("schedules a second review on the same UTC day with R = 1", () => {
    const last = new Date("2024-05-01T00:30:00Z");
    const now = new Date("2024-05-01T23:30:00Z");
    expect(outcomes(reviewCard(2.11810397, 2.3065, last), now)).toEqual([
      { D: 7.39450274, S: 0.52337685, I: 1 },
      { D: 4.75285849, S: 2.3065, I: 2 },
      { D: 2.11121424, S: 2.3065, I: 3 },
      { D: 1, S: 2.3065, I: 4 },
    ]);
  });

  it("schedules Good after 14 days", () => {
    const last = new Date(T0.getTime() - 14 * DAY);
    expect(scheduler.forgetting_curve(14, 13.82690327)).toBe(0.899143);
    const o = scheduler.next(reviewCard(2.11121424, 13.82690327, last), T0, Rating.Good);
    expect([o.difficulty, o.stability, o.scheduled_days]).toEqual([2.1043314, 56.95670978, 57]);
  });

  it("enforces the interval order after the maximum interval", () => {
    const last = new Date(T0.getTime() - 400 * DAY);
    const result = outcomes(reviewCard(1, 36500, last), T0);
    expect(result.map((r) => r.I)).toEqual([22, 36500, 36501, 36502]);
    expect(result.slice(1).map((r) => r.S)).toEqual([36500, 36500, 36500]);
    const easy = scheduler.next(reviewCard(1, 36500, last), T0, Rating.Easy);
    expect(easy.due.getTime() - T0.getTime()).toBe(36502 * DAY);
  });

  it("keeps difficulty within 1 to 10 at the extremes", () => {
    const last = new Date(T0.getTime() - 5 * DAY);
    expect(scheduler.next(reviewCard(1, 5, last), T0, Rating.Easy).difficulty).toBe(1);
    // Damping leaves D at 10 on a lapse; only the pull towards the Easy value moves it.
    expect(scheduler.next(reviewCard(10, 5, last), T0, Rating.Again).difficulty).toBe(9.98522837);
    expect(scheduler.next(reviewCard(9.9, 5, last), T0, Rating.Again).difficulty).toBeLessThan(10);
  });

  it("sets the review fields and leaves the card passed in unchanged", () => {
    const last = new Date(T0.getTime() - 3 * DAY);
    const card = reviewCard(2.11810397, 2.3065, last);
    const before = structuredClone(card);
    const o = scheduler.next(card, T0, Rating.Good);
    expect(card).toEqual(before);
    expect(o).toEqual({
      due: new Date(T0.getTime() + 14 * DAY),
      stability: 13.82690327,
      difficulty: 2.11121424,
      elapsed_days: 3,
      scheduled_days: 14,
      state: State.Review,
      last_review: T0,
    });
    expect(o.last_review).not.toBe(T0);
  });

  it("gives a new card 0 elapsed days even with a last review", () => {
    const card = { ...emptyCard(T0), last_review: new Date(T0.getTime() - 9 * DAY) };
    expect(scheduler.next(card, T0, Rating.Good).elapsed_days).toBe(0);
  });

  it("schedules Learning and Relearning cards like Review cards", () => {
    const last = new Date(T0.getTime() - 3 * DAY);
    const review = outcomes(reviewCard(2.11810397, 2.3065, last), T0);
    for (const state of [State.Learning, State.Relearning]) {
      expect(outcomes({ ...reviewCard(2.11810397, 2.3065, last), state }, T0)).toEqual(review);
    }
  });

  it.each([
    [Rating.Manual, "Cannot review a manual rating"],
    [5, 'Invalid grade "5",expected 1-4'],
    [-1, 'Invalid grade "-1",expected 1-4'],
    [2.5, 'Invalid grade "2.5",expected 1-4'],
    [Number.NaN, 'Invalid grade "NaN",expected 1-4'],
    [Number.POSITIVE_INFINITY, 'Invalid grade "Infinity",expected 1-4'],
  ])("refuses rating %s", (rating, message) => {
    expect(() => scheduler.next(emptyCard(T0), T0, rating as Rating)).toThrow(new FSRSValidationError(message));
  });

  it("fails on an invalid memory state or a last review after now, changing nothing", () => {
    const card = reviewCard(0.5, 3, new Date(T0.getTime() - DAY));
    const before = structuredClone(card);
    const error = (() => {
      try {
        scheduler.next(card, T0, Rating.Good);
      } catch (e) {
        return e;
      }
    })();
    expect(error).toBeInstanceOf(FSRSValidationError);
    expect(error).toBeInstanceOf(FSRSError);
    expect((error as Error).message).toBe("Invalid memory state { difficulty: 0.5, stability: 3 }");
    expect(card).toEqual(before);
    const future = reviewCard(5, 3, new Date(T0.getTime() + 2 * DAY));
    expect(() => scheduler.next(future, T0, Rating.Good)).toThrow('Invalid delta_t "-2"');
  });
});

describe("properties over random review histories", () => {
  // A small deterministic generator so a failure can be replayed.
  function mulberry32(seed: number) {
    return () => {
      seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  it("keeps S and D in range, orders intervals strictly and never mutates the input", () => {
    const random = mulberry32(20240501);
    let reviews = 0;
    const problems: unknown[] = [];
    let longest = 0;
    for (let history = 0; history < 3000; history++) {
      let card = emptyCard(T0);
      let now = T0;
      const length = 1 + Math.floor(random() * 12);
      for (let i = 0; i < length; i++) {
        // Review early, on time or late: from the same day to three times the interval.
        const wait = Math.floor(random() * (card.scheduled_days * 3 + 2)) * DAY + Math.floor(random() * DAY);
        now = new Date(now.getTime() + wait);
        const snapshot = structuredClone(card);
        const all = GRADES.map((g) => scheduler.next(card, now, g));
        if (!isDeepStrictEqual(card, snapshot)) problems.push({ problem: "input mutated", card });
        for (let g = 0; g < 4; g++) {
          const o = all[g]!;
          if (!(o.stability >= S_MIN && o.stability <= S_MAX)) problems.push({ problem: "stability", card, g, o });
          if (!(o.difficulty >= 1 && o.difficulty <= 10)) problems.push({ problem: "difficulty", card, g, o });
          if (o.scheduled_days < g + 1) problems.push({ problem: "interval below minimum", card, g, o });
          if (g > 0 && o.scheduled_days <= all[g - 1]!.scheduled_days) problems.push({ problem: "interval order", card, g, o });
        }
        // Skew towards success so that long intervals and the cap are reached.
        const pick = random();
        card = all[pick < 0.15 ? 0 : pick < 0.3 ? 1 : pick < 0.85 ? 2 : 3]!;
        reviews++;
        longest = Math.max(longest, card.scheduled_days);
      }
    }
    expect(problems.slice(0, 3)).toEqual([]);
    expect(reviews).toBeGreaterThan(15000);
    expect(longest).toBeGreaterThanOrEqual(36500);
  });
});
