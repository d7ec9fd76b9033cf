// One figure of a row of stat cells, ready to draw.

export interface StatCell {
  /** Stable identity of the cell, for keys and icons. */
  id: string;
  /** The small label, e.g. "Total reviews". */
  label: string;
  /** The large figure, e.g. "42" or "-". */
  value: string;
  /** A unit after the figure, e.g. "days" or "%"; "" for none. */
  unit: string;
  /** The line under the figure; "" for none. */
  hint: string;
}
