// Which rows of a long list of equal-height rows are on screen, given how far
// the list is scrolled: only those (and a few around them) are drawn.

export interface RowWindow {
  /** Index of the first row drawn. */
  start: number;
  /** One past the last row drawn. */
  end: number;
  /** Height of the whole list, so the scroll bar keeps its true size. */
  totalHeight: number;
}

/**
 * The rows that meet the viewport, widened by `overscan` rows on each side so
 * that a quick scroll shows drawn rows before the next render lands.
 */
export function rowWindow(scrollTop: number, viewportHeight: number, rowHeight: number, count: number, overscan = 6): RowWindow {
  const totalHeight = count * rowHeight;
  if (count <= 0 || rowHeight <= 0) return { start: 0, end: 0, totalHeight: Math.max(0, totalHeight) };
  const top = Math.min(Math.max(0, scrollTop), Math.max(0, totalHeight - viewportHeight));
  const first = Math.floor(top / rowHeight);
  const last = Math.ceil((top + Math.max(0, viewportHeight)) / rowHeight);
  return { start: Math.max(0, first - overscan), end: Math.min(count, last + overscan), totalHeight };
}

/**
 * The scroll position that brings row `index` fully into view, or null when it
 * already is: rows above the viewport align to its top, rows below to its bottom.
 */
export function scrollToReveal(index: number, scrollTop: number, viewportHeight: number, rowHeight: number): number | null {
  const rowTop = index * rowHeight;
  const rowBottom = rowTop + rowHeight;
  if (rowTop < scrollTop) return rowTop;
  if (rowBottom > scrollTop + viewportHeight) return Math.max(0, rowBottom - viewportHeight);
  return null;
}
