// The dashboard's four stat cells, each with its icon on a tinted badge; the
// streak's flame pulses while a streak runs and is grey at 0.
import { CircleCheck, Flame, Layers, Target, type LucideIcon } from "lucide-react";
import { useReduceMotion } from "../../kit/appearance";
import type { DashboardCells } from "../../model/stats";

const ICONS: Record<string, { icon: LucideIcon; tint: string }> = {
  reviewed: { icon: Layers, tint: "var(--cat-blue)" },
  accuracy: { icon: Target, tint: "var(--cat-green)" },
  streak: { icon: Flame, tint: "var(--flame-from)" },
  mastered: { icon: CircleCheck, tint: "var(--cat-violet)" },
};

export function StatCells({ stats }: { stats: DashboardCells }) {
  const reduce = useReduceMotion();
  return (
    <section className="home-cells" aria-label="Today's figures">
      {stats.cells.map((cell) => {
        const flame = cell.id === "streak";
        const { icon: Icon, tint: ownTint } = ICONS[cell.id] ?? ICONS.reviewed!;
        const tint = flame && !stats.flameLit ? "var(--text-3)" : ownTint;
        return (
          <div key={cell.id} className="home-panel home-cell" data-cell={cell.id}>
            <span className="home-cell-label">{cell.label}</span>
            <div className="home-cell-value">
              <p className="home-cell-figure">
                <span className="home-cell-number">{cell.value}</span>
                {cell.unit && <span className="home-cell-unit">{cell.unit}</span>}
              </p>
              <span
                className="home-cell-badge"
                style={{ color: tint, background: `color-mix(in srgb, ${tint} 14%, transparent)` }}
                data-flame={flame ? (stats.flameLit ? "lit" : "out") : undefined}
                data-pulse={flame && stats.flameLit && !reduce ? "true" : undefined}
                aria-hidden="true"
              >
                <Icon size={16} strokeWidth={2.2} />
              </span>
            </div>
            <p className="home-cell-hint">{cell.hint}</p>
          </div>
        );
      })}
    </section>
  );
}
