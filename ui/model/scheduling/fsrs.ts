/**
 * FSRS-6 (Free Spaced Repetition Scheduler, sixth version) in its long-term form.
 *
 * Every review schedules a whole number of days, at least one: there are no
 * same-day learning steps and no interval fuzz. Same-day repetition of failed
 * cards is the study session's job (it re-queues them).
 *
 * The scheduler is pure: it reads no clock but the instant it is given, keeps no
 * state between calls and never changes the card it is passed. Rounding to eight
 * decimals happens exactly where the model puts it, because stored stabilities and
 * difficulties (and so every later interval) depend on it.
 */

export enum Rating {
  Manual = 0,
  Again = 1,
  Hard = 2,
  Good = 3,
  Easy = 4,
}

export enum State {
  New = 0,
  Learning = 1,
  Review = 2,
  Relearning = 3,
}

/** A grade that can be scheduled (Manual cannot). */
export type Grade = Rating.Again | Rating.Hard | Rating.Good | Rating.Easy;

export interface SchedulerCard {
  /** When the card is next due. */
  due: Date;
  /** Stability S in days; 0 only on a new card. */
  stability: number;
  /** Difficulty D within 1 to 10; 0 only on a new card. */
  difficulty: number;
  /** Whole days from the previous review to this one. */
  elapsed_days: number;
  /** The interval, in days, that this review scheduled. */
  scheduled_days: number;
  state: State;
  /** The instant of the previous review. */
  last_review?: Date;
}

export interface MemoryState {
  difficulty: number;
  stability: number;
}

export interface SchedulerParams {
  /** The retrievability at which a card falls due, within (0, 1]. */
  request_retention: number;
  /** The longest interval a single review computes from stability, in days. */
  maximum_interval: number;
  /** The 21 model weights; w[20] sets the decay of the forgetting curve. */
  w: readonly number[];
}

export const DEFAULT_WEIGHTS: readonly number[] = Object.freeze([
  0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796, 1.4835,
  0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
]);

export const DEFAULT_PARAMS: Readonly<SchedulerParams> = Object.freeze({
  request_retention: 0.9,
  maximum_interval: 36500,
  w: DEFAULT_WEIGHTS,
});

export const S_MIN = 0.001;
export const S_MAX = 36500;
const D_MIN = 1;
const D_MAX = 10;
const DAY_MS = 86_400_000;

export class FSRSError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "FSRSError";
  }
}

export class FSRSValidationError extends FSRSError {
  constructor(message: string) {
    super(message);
    this.name = "FSRSValidationError";
  }
}

/** x rounded to 8 decimals, halves towards positive infinity. */
export function round8(x: number): number {
  return Math.round(x * 1e8) / 1e8;
}

function clamp(x: number, lo: number, hi: number): number {
  return Math.min(Math.max(x, lo), hi);
}

/** Midnight UTC of the UTC calendar date of an instant, in epoch ms. */
function utcMidnight(ms: number): number {
  return ms - (((ms % DAY_MS) + DAY_MS) % DAY_MS);
}

/** Whole days between the UTC calendar dates of two instants (may be negative). */
export function elapsedUtcDays(lastReview: Date, now: Date): number {
  return Math.floor((utcMidnight(now.getTime()) - utcMidnight(lastReview.getTime())) / DAY_MS);
}

/** The new card: never reviewed, due at the given instant (or now). */
export function emptyCard(now: Date = new Date()): SchedulerCard {
  return {
    due: new Date(now.getTime()),
    stability: 0,
    difficulty: 0,
    elapsed_days: 0,
    scheduled_days: 0,
    state: State.New,
  };
}

export class Scheduler {
  readonly params: Readonly<SchedulerParams>;
  /** DECAY = −w20: the exponent of the forgetting curve. */
  readonly decay: number;
  /** FACTOR makes R(S, S) equal 0.9. */
  readonly factor: number;
  readonly intervalModifier: number;
  private readonly w: readonly number[];
  /** e^w8, the scale of stability growth, and the unclamped Easy difficulty: both per-review constants. */
  private readonly growthScale: number;
  private readonly easyDifficulty: number;

  constructor(params: Partial<SchedulerParams> = {}) {
    this.params = Object.freeze({ ...DEFAULT_PARAMS, ...params });
    this.w = this.params.w;
    this.decay = -this.w[20]!;
    this.factor = round8(Math.pow(0.9, 1 / this.decay) - 1);
    this.intervalModifier = this.calculate_interval_modifier(this.params.request_retention);
    this.growthScale = Math.exp(this.w[8]!);
    this.easyDifficulty = this.init_difficulty(Rating.Easy);
  }

  /** Retrievability after t whole days at stability S. */
  forgetting_curve(t: number, s: number): number {
    return round8(Math.pow(1 + (this.factor * t) / s, this.decay));
  }

  /** The factor that turns a stability into the interval reaching retention r. */
  calculate_interval_modifier(r: number): number {
    if (!(r > 0 && r <= 1)) {
      throw new FSRSValidationError("Requested retention rate should be in the range (0,1]");
    }
    return round8((Math.pow(r, 1 / this.decay) - 1) / this.factor);
  }

  next_interval(s: number): number {
    return Math.min(Math.max(1, Math.round(s * this.intervalModifier)), this.params.maximum_interval);
  }

  init_stability(g: number): number {
    return Math.max(this.w[g - 1]!, 0.1);
  }

  /** Unclamped: the Easy value below 1 is what mean reversion pulls towards. */
  init_difficulty(g: number): number {
    return round8(this.w[4]! - Math.exp((g - 1) * this.w[5]!) + 1);
  }

  /** The memory state of a first review with grade g. */
  init_state(g: number): MemoryState {
    return { difficulty: clamp(this.init_difficulty(g), D_MIN, D_MAX), stability: this.init_stability(g) };
  }

  /** Shrinks a difficulty change as D approaches 10. */
  linear_damping(deltaD: number, d: number): number {
    return round8((deltaD * (10 - d)) / 9);
  }

  mean_reversion(init: number, current: number): number {
    return round8(this.w[7]! * init + (1 - this.w[7]!) * current);
  }

  next_difficulty(d: number, g: number): number {
    const deltaD = -this.w[6]! * (g - 3);
    const next = d + this.linear_damping(deltaD, d);
    return clamp(this.mean_reversion(this.easyDifficulty, next), D_MIN, D_MAX);
  }

  /** Stability after a successful review (Hard, Good or Easy); D and S from before it. */
  next_recall_stability(d: number, s: number, r: number, g: number): number {
    const w = this.w;
    const hardPenalty = g === Rating.Hard ? w[15]! : 1;
    const easyBonus = g === Rating.Easy ? w[16]! : 1;
    const growth =
      this.growthScale * (11 - d) * Math.pow(s, -w[9]!) * (Math.exp((1 - r) * w[10]!) - 1) * hardPenalty * easyBonus;
    return round8(clamp(s * (1 + growth), S_MIN, S_MAX));
  }

  /** Stability after a lapse, before the rule that it never rises. */
  next_forget_stability(d: number, s: number, r: number): number {
    const w = this.w;
    const sf = w[11]! * Math.pow(d, -w[12]!) * (Math.pow(s + 1, w[13]!) - 1) * Math.exp((1 - r) * w[14]!);
    return round8(clamp(sf, S_MIN, S_MAX));
  }

  /** The memory state after a review with grade g (0 to 4) after t days. */
  next_state(memory: MemoryState, t: number, g: number, r?: number): MemoryState {
    const { difficulty: d, stability: s } = memory;
    if (t < 0) throw new FSRSValidationError(`Invalid delta_t "${t}"`);
    if (g < 0 || g > 4) throw new FSRSValidationError(`Invalid grade "${g}"`);
    if (d === 0 && s === 0) return this.init_state(g);
    if (g === Rating.Manual) return { difficulty: d, stability: s };
    if (d < D_MIN || s < S_MIN) {
      throw new FSRSValidationError(`Invalid memory state { difficulty: ${d}, stability: ${s} }`);
    }
    const retrievability = r ?? this.forgetting_curve(t, s);
    const stability =
      g === Rating.Again
        ? Math.min(Math.max(round8(s), S_MIN), this.next_forget_stability(d, s, retrievability))
        : this.next_recall_stability(d, s, retrievability, g);
    return { difficulty: this.next_difficulty(d, g), stability };
  }

  /** The card that follows from reviewing `card` at `now` with `rating`. */
  next(card: SchedulerCard, now: Date, rating: Rating): SchedulerCard {
    if (rating === Rating.Manual) throw new FSRSValidationError("Cannot review a manual rating");
    if (typeof rating !== "number" || !Number.isInteger(rating) || rating < Rating.Again || rating > Rating.Easy) {
      throw new FSRSValidationError(`Invalid grade "${rating}",expected 1-4`);
    }

    const isNew = card.state === State.New;
    const t = !isNew && card.last_review ? elapsedUtcDays(card.last_review, now) : 0;

    let again: MemoryState, hard: MemoryState, good: MemoryState, easy: MemoryState;
    if (isNew) {
      again = this.init_state(Rating.Again);
      hard = this.init_state(Rating.Hard);
      good = this.init_state(Rating.Good);
      easy = this.init_state(Rating.Easy);
    } else {
      const memory = { difficulty: card.difficulty, stability: card.stability };
      const r = this.forgetting_curve(t, card.stability);
      again = this.next_state(memory, t, Rating.Again, r);
      hard = this.next_state(memory, t, Rating.Hard, r);
      good = this.next_state(memory, t, Rating.Good, r);
      easy = this.next_state(memory, t, Rating.Easy, r);
    }

    // The intervals strictly increase from Again to Easy. The order is enforced
    // after the maximum, so it may exceed it by up to three days.
    let againDays = this.next_interval(again.stability);
    let hardDays = this.next_interval(hard.stability);
    let goodDays = this.next_interval(good.stability);
    let easyDays = this.next_interval(easy.stability);
    againDays = Math.min(againDays, hardDays);
    hardDays = Math.max(hardDays, againDays + 1);
    goodDays = Math.max(goodDays, hardDays + 1);
    easyDays = Math.max(easyDays, goodDays + 1);

    const interval = [againDays, hardDays, goodDays, easyDays][rating - 1]!;
    const outcome = [again, hard, good, easy][rating - 1]!;

    return {
      ...card,
      due: new Date(now.getTime() + interval * DAY_MS),
      stability: outcome.stability,
      difficulty: outcome.difficulty,
      elapsed_days: t,
      scheduled_days: interval,
      state: State.Review,
      last_review: new Date(now.getTime()),
    };
  }
}

export function createScheduler(params?: Partial<SchedulerParams>): Scheduler {
  return new Scheduler(params);
}
