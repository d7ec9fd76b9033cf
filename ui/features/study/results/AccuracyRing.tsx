// The accuracy ring: an arc over the share of correct answers that grows into
// place shortly after the screen appears.
import { useEffect, useState } from "react";
import { useReduceMotion } from "../../../kit/appearance";

const RADIUS = 62.5;
const SIZE = 132;
const STROKE = 7;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;
const GROW_MS = 900;
const GROW_DELAY_MS = 150;

const easeOut = (t: number) => 1 - (1 - t) ** 3;

/** The arc's share drawn so far: 0 until the delay has passed, then eased up to `percent`. */
function useGrowingPercent(percent: number, reduce: boolean): number {
  const [shown, setShown] = useState(reduce ? percent : 0);
  useEffect(() => {
    if (reduce) return setShown(percent);
    let frame = 0;
    const start = performance.now() + GROW_DELAY_MS;
    const step = (now: number) => {
      const t = Math.min(1, Math.max(0, (now - start) / GROW_MS));
      setShown(percent * easeOut(t));
      if (t < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [percent, reduce]);
  return shown;
}

export function AccuracyRing({ percent }: { percent: number }) {
  const reduce = useReduceMotion();
  const shown = useGrowingPercent(percent, reduce);
  const centre = SIZE / 2;
  return (
    <div className="accuracy-ring" role="img" aria-label={`${percent}% accuracy`}>
      <svg width={SIZE + STROKE} height={SIZE + STROKE} viewBox={`${-STROKE / 2} ${-STROKE / 2} ${SIZE + STROKE} ${SIZE + STROKE}`}>
        <defs>
          <linearGradient id="accuracy-ring-grad" x1="0" y1="0" x2="1" y2="1">
            <stop offset="0%" stopColor="var(--flame-from)" />
            <stop offset="100%" stopColor="var(--flame-to)" />
          </linearGradient>
        </defs>
        <circle cx={centre} cy={centre} r={RADIUS} fill="none" stroke="var(--surface-3)" strokeWidth={STROKE} />
        <circle
          cx={centre}
          cy={centre}
          r={RADIUS}
          fill="none"
          stroke="url(#accuracy-ring-grad)"
          strokeWidth={STROKE}
          strokeLinecap="round"
          strokeDasharray={CIRCUMFERENCE}
          strokeDashoffset={CIRCUMFERENCE * (1 - shown / 100)}
          // From the top, clockwise.
          transform={`rotate(-90 ${centre} ${centre})`}
          opacity={shown > 0 ? 1 : 0}
        />
      </svg>
      <div className="accuracy-ring-text">
        <span className="accuracy-ring-value">{percent}%</span>
        <span className="accuracy-ring-caption">accuracy</span>
      </div>
    </div>
  );
}
