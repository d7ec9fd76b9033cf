// The statistics screen's accuracy ring.
import type { RangeTotals } from "./range";

/** Drawing sizes of the ring, in pixels. */
export const RING_DIAMETER = 152;
export const RING_RADIUS = 67;
export const RING_STROKE = 18;
export const RING_CIRCUMFERENCE = 2 * Math.PI * RING_RADIUS;

/** The caption under the ring. */
export const ACCURACY_RING_LABEL = "Accuracy";

/** The ring as drawn: its percent, its stroke and the line under it. */
export interface AccuracyRing {
  /** Whole percent shown in the centre (followed by "%"). */
  percent: number;
  /** Stroke dash offset that leaves `percent` of the circumference drawn (with dash array = circumference). */
  dashOffset: number;
  /** "7 / 9 correct", or "" when no answer was graded. */
  correctLine: string;
}

/** Correct answers out of those graded in range; 0 % when none was graded. */
export function accuracyRing({ correct, total }: Pick<RangeTotals, "correct" | "total">): AccuracyRing {
  const percent = total > 0 ? Math.round((correct / total) * 100) : 0;
  return {
    percent,
    dashOffset: RING_CIRCUMFERENCE * (1 - percent / 100),
    correctLine: total > 0 ? `${correct} / ${total} correct` : "",
  };
}
