// The four summary cells in one panel: total reviews in range (with its active
// days in green), the streak, the level and the cards mastered.
import { ArrowUp } from "lucide-react";
import type { StatCell } from "../../model/stats";

export function SummaryCells({ cells }: { cells: StatCell[] }) {
  return (
    <section className="stats-panel stats-cells" aria-label="Summary">
      {cells.map((cell) => (
        <div key={cell.id} className="stats-cell" data-cell={cell.id}>
          <span className="stats-cell-label">{cell.label}</span>
          <p className="stats-cell-value">
            <span className="stats-cell-number">{cell.value}</span>
            {cell.unit && <span className="stats-cell-unit">{cell.unit}</span>}
          </p>
          <p className="stats-cell-hint" data-trend={cell.id === "reviews" && cell.hint ? "up" : undefined}>
            {cell.id === "reviews" && cell.hint && <ArrowUp size={13} strokeWidth={2.4} aria-hidden="true" />}
            {cell.hint}
          </p>
        </div>
      ))}
    </section>
  );
}
