// Arrow-key movement in a grid of choices laid out in rows of `columns`
// (the icon grid and the colour row): one step sideways, one row up or down,
// Home and End to the ends. Sideways steps wrap from one row to the next.

/** The index the key moves to from `index`, or null for a key that does not move. */
export function gridMove(index: number, key: string, count: number, columns: number): number | null {
  if (count <= 0) return null;
  const last = count - 1;
  switch (key) {
    case "ArrowRight":
      return Math.min(last, index + 1);
    case "ArrowLeft":
      return Math.max(0, index - 1);
    case "ArrowDown":
      return index + columns <= last ? index + columns : index;
    case "ArrowUp":
      return index - columns >= 0 ? index - columns : index;
    case "Home":
      return 0;
    case "End":
      return last;
    default:
      return null;
  }
}
