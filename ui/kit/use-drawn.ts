// Charts grow into place: marks are drawn at zero on the first frame and at
// their value from the next, so their CSS transition plays once on arrival.
// With reduced motion they are at their value at once.
import { useEffect, useState } from "react";
import { useReduceMotion } from "./appearance";

/** False on the first frame after mounting (true with reduced motion), true afterwards. */
export function useDrawn(): boolean {
  const reduce = useReduceMotion();
  const [drawn, setDrawn] = useState(reduce);
  useEffect(() => {
    if (drawn) return;
    // Two frames: the first commits the zero heights, the second starts the transition from them.
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => setDrawn(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [drawn]);
  return drawn || reduce;
}
