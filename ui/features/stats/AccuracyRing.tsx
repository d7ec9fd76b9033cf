// The accuracy ring: correct answers out of those graded in range, drawn
// clockwise from the top with a two-colour gradient over a faint track.
import { useId } from "react";
import { useDrawn } from "../../kit/use-drawn";
import {
  ACCURACY_RING_LABEL,
  RING_CIRCUMFERENCE,
  RING_DIAMETER,
  RING_RADIUS,
  RING_STROKE,
  type AccuracyRing as Ring,
} from "../../model/stats";

export function AccuracyRing({ ring }: { ring: Ring }) {
  const drawn = useDrawn();
  const gradient = useId();
  const centre = RING_DIAMETER / 2;
  return (
    <section className="stats-panel stats-accuracy" aria-label={ACCURACY_RING_LABEL}>
      <div className="stats-ring" role="img" aria-label={`${ring.percent}%`} style={{ width: RING_DIAMETER, height: RING_DIAMETER }}>
        <svg width={RING_DIAMETER} height={RING_DIAMETER} viewBox={`0 0 ${RING_DIAMETER} ${RING_DIAMETER}`} aria-hidden="true">
          <defs>
            <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
              <stop offset="0%" stopColor="var(--flame-from)" />
              <stop offset="100%" stopColor="var(--flame-to)" />
            </linearGradient>
          </defs>
          <circle cx={centre} cy={centre} r={RING_RADIUS} fill="none" stroke="var(--donut-track)" strokeWidth={RING_STROKE} />
          <circle
            className="stats-ring-arc"
            cx={centre}
            cy={centre}
            r={RING_RADIUS}
            fill="none"
            stroke={`url(#${gradient})`}
            strokeWidth={RING_STROKE}
            strokeLinecap="round"
            strokeDasharray={RING_CIRCUMFERENCE}
            strokeDashoffset={drawn ? ring.dashOffset : RING_CIRCUMFERENCE}
            // A round cap would leave a dot at 0 %.
            opacity={ring.percent > 0 ? 1 : 0}
            transform={`rotate(-90 ${centre} ${centre})`}
          />
        </svg>
        <span className="stats-ring-value">
          {ring.percent}
          <span className="stats-ring-percent">%</span>
        </span>
      </div>
      <p className="stats-ring-label">{ACCURACY_RING_LABEL}</p>
      {ring.correctLine && <p className="stats-ring-correct">{ring.correctLine}</p>}
    </section>
  );
}
