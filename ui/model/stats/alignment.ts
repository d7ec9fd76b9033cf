// Lining up the dashboard's right column with its due list: the heat-map panel
// gives up padding, then flattens its cells, or grows padding, by the
// adjustment s (pixels the right column overshoots the list's bottom).

/** Most pixels the heat map may give up. */
export const MAX_ADJUSTMENT = 176;
/** Pixels taken from the paddings before the cells flatten. */
const FROM_PADDING = 56;
/** Rows the due list counts as at least. */
const MIN_LIST_ROWS = 4;
/** Smallest change of the adjustment worth a new layout. */
const SETTLE_PX = 0.5;

/** The heat-map panel's spacing for one adjustment. */
export interface HeatMapSpacing {
  /** Pixels. */
  paddingTop: number;
  /** Gap between the heading and the grid, in pixels. */
  headingGap: number;
  /** Pixels. */
  paddingBottom: number;
  /** Width to height of a cell. */
  cellAspect: number;
}

/** Whether the heat map is aligned at all: only with due decks and no resume notice; otherwise its adjustment is 0. */
export const alignsHeatMap = (hasDueDecks: boolean, resumeNoticeShown: boolean): boolean => hasDueDecks && !resumeNoticeShown;

/**
 * The bottom the right column should reach: the list's bottom, with a list of
 * fewer than four rows counted as four rows and three 1-pixel dividers tall.
 */
export function alignmentTarget(listTop: number, listBottom: number, rowHeight: number, rowCount: number): number {
  if (rowCount >= MIN_LIST_ROWS) return listBottom;
  return Math.max(listBottom, listTop + MIN_LIST_ROWS * rowHeight + (MIN_LIST_ROWS - 1));
}

/**
 * The new adjustment from a measurement of the heat-map panel's bottom taken
 * with `current` applied; `current` itself unless it moves by more than half a
 * pixel, so the layout settles.
 */
export function nextAdjustment(heatMapBottom: number, current: number, targetBottom: number): number {
  const s = Math.min(MAX_ADJUSTMENT, heatMapBottom + current - targetBottom);
  return Math.abs(s - current) > SETTLE_PX ? s : current;
}

/** The heat map's paddings and cell shape for the adjustment s. */
export function heatMapSpacing(s: number): HeatMapSpacing {
  const used = Math.min(MAX_ADJUSTMENT, Math.max(0, s));
  const extra = Math.max(0, -s);
  const fromPadding = Math.min(used, FROM_PADDING);
  const flatten = Math.max(0, used - FROM_PADDING);
  const y = 1 - fromPadding / FROM_PADDING;
  return {
    paddingTop: Math.round(20 * y) + Math.floor(extra / 2),
    headingGap: Math.round(18 * y),
    paddingBottom: Math.round(18 * y) + Math.ceil(extra / 2),
    cellAspect: 1 + flatten / 100,
  };
}
