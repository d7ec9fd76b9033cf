// What a finished session earns. Every answer counts, re-queued repeats
// included; Hard counts as not correct.

/** Share of right answers at which the per-card bonus is paid. */
const BONUS_ACCURACY = 0.9;
const XP_PER_ANSWER = 5;
const BONUS_PER_CARD = 3;
const PERFECT_BONUS = 10;

/** An answer of Good (4) or Easy (5). */
export const isCorrectRating = (quality: number): boolean => quality >= 4;

export interface SessionTally {
  /** Answers given, repeats included. */
  answers: number;
  /** Answers graded Good or Easy. */
  correct: number;
  /** correct / answers, or 0 without answers. */
  accuracy: number;
}

export function tallyRatings(ratings: readonly number[]): SessionTally {
  const answers = ratings.length;
  const correct = ratings.filter(isCorrectRating).length;
  return { answers, correct, accuracy: answers > 0 ? correct / answers : 0 };
}

/**
 * 5 XP per answer; at 90 % accuracy or more, 3 more per card of the starting
 * queue (`uniqueCount`); 10 more when every answer was right.
 */
export function sessionXp(answers: number, correct: number, uniqueCount: number): number {
  const accuracy = answers > 0 ? correct / answers : 0;
  let xp = XP_PER_ANSWER * answers;
  if (accuracy >= BONUS_ACCURACY) xp += Math.round(BONUS_PER_CARD * uniqueCount);
  if (accuracy === 1) xp += PERFECT_BONUS;
  return xp;
}
