// The speed card's bar, drawn on every animation frame while the clock runs:
// it starts from the second frame after the card is shown and freezes where it
// is when the clock stops (a reveal, a choice, or the editor open).
import { useLayoutEffect, useRef, type RefObject } from "react";
import { barFractionAt } from "../../../model/study/speed";

export function useSpeedBar(fill: RefObject<HTMLElement | null>, total: number, startSeconds: number, running: boolean): void {
  // Milliseconds the bar has run so far, over all its runs.
  const elapsed = useRef(0);

  // Before paint, so a resumed card never shows a full bar for a frame.
  useLayoutEffect(() => {
    const draw = (ms: number) => {
      if (fill.current) fill.current.style.transform = `scaleX(${barFractionAt(ms, total, startSeconds)})`;
    };
    draw(elapsed.current);
    if (!running) return;

    let startedAt: number | null = null;
    const step = (now: number) => {
      startedAt ??= now;
      draw(elapsed.current + now - startedAt);
      frame = requestAnimationFrame(step);
    };
    // The first frame paints the bar as it is; it moves from the second.
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(step);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (startedAt !== null) elapsed.current += performance.now() - startedAt;
      draw(elapsed.current);
    };
  }, [fill, total, startSeconds, running]);
}
