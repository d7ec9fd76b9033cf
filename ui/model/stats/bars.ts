// Heights of the bar charts, in percent of the chart area.

/** The smallest height of a bar with a count, so that a single review stays visible. */
export const MIN_BAR_PERCENT = 3;
/** The height of an empty bar among bars with counts. */
export const EMPTY_BAR_PERCENT = 1.5;

/**
 * Each count as a share of the largest (at least 1), never below 3 %; an empty
 * bar is 1.5 %, and every bar is 0 when all counts are 0.
 */
export function barHeights(counts: readonly number[]): number[] {
  const largest = Math.max(1, ...counts);
  if (counts.every((count) => count <= 0)) return counts.map(() => 0);
  return counts.map((count) => (count > 0 ? Math.max((count / largest) * 100, MIN_BAR_PERCENT) : EMPTY_BAR_PERCENT));
}
