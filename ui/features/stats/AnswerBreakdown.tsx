// "Answer breakdown": every stored rating of the decks in range as Easy, Good,
// Hard and Again, each with its count, share and bar in the rating's colour.
import { useDrawn } from "../../kit/use-drawn";
import { ANSWER_BREAKDOWN_HEADING, type AnswerBreakdown as Breakdown } from "../../model/stats";

export function AnswerBreakdown({ breakdown }: { breakdown: Breakdown }) {
  const drawn = useDrawn();
  return (
    <section className="stats-panel stats-breakdown" aria-labelledby="stats-breakdown-heading">
      <header className="stats-panel-head">
        <h2 id="stats-breakdown-heading" className="stats-panel-title">
          {ANSWER_BREAKDOWN_HEADING}
        </h2>
        <span className="stats-panel-hint">{breakdown.hint}</span>
      </header>
      <ul className="breakdown-list">
        {breakdown.rows.map((row) => (
          <li key={row.kind} className="breakdown-row" data-kind={row.kind}>
            <div className="breakdown-figures">
              <span className="breakdown-label">
                <span className="breakdown-dot" style={{ background: row.colour }} aria-hidden="true" />
                {row.label}
              </span>
              <span className="breakdown-numbers">
                <span className="breakdown-count">{row.count}</span>
                <span className="breakdown-percent">{row.percentText}</span>
              </span>
            </div>
            <span className="stats-meter" aria-hidden="true">
              <span className="stats-meter-fill" style={{ width: drawn ? `${row.percent}%` : 0, background: row.colour }} />
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
}
