// The level bar across the top of the dashboard: the level, how much of it is
// done, and the experience within it.
import { Sparkles } from "lucide-react";
import { useDrawn } from "../../kit/use-drawn";
import type { LevelBar as LevelFigures } from "../../model/stats";

export function LevelBar({ level }: { level: LevelFigures }) {
  const drawn = useDrawn();
  return (
    <section className="home-panel home-level" aria-label={level.title}>
      <span className="home-level-badge" aria-hidden="true">
        <Sparkles size={16} strokeWidth={2.2} />
      </span>
      <span className="home-level-title">{level.title}</span>
      <div
        className="home-level-track"
        role="progressbar"
        aria-label={`${level.title} progress`}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={level.percent}
      >
        <span className="home-level-fill" style={{ width: drawn ? `${level.percent}%` : 0 }} />
      </div>
      <span className="home-level-percent">{level.percentText}</span>
      <span className="home-level-xp">{level.xpText}</span>
    </section>
  );
}
