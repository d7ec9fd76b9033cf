// "Strongest decks": the five decks with the best recent accuracy among those
// studied in range, each with a bar in its icon colour, or why there are none.
import { ChartNoAxesColumn } from "lucide-react";
import { DeckIcon } from "../../kit/DeckIcon";
import { useDrawn } from "../../kit/use-drawn";
import { iconTint } from "../../model/deck-icon";
import {
  NO_DECK_ACTIVITY_IN_RANGE,
  NO_DECKS_STUDIED_TEXT,
  NO_DECKS_STUDIED_TITLE,
  STRONGEST_DECKS_HEADING,
  STRONGEST_DECKS_HINT,
  type StrongestDecks as Strongest,
} from "../../model/stats";

export function StrongestDecks({ strongest }: { strongest: Strongest }) {
  const drawn = useDrawn();
  return (
    <section className="stats-panel stats-strongest" aria-labelledby="stats-strongest-heading">
      <header className="stats-panel-head">
        <h2 id="stats-strongest-heading" className="stats-panel-title">
          {STRONGEST_DECKS_HEADING}
        </h2>
        <span className="stats-panel-hint">{STRONGEST_DECKS_HINT}</span>
      </header>
      {strongest.empty === "never" && (
        <div className="stats-empty">
          <span className="stats-empty-icon" aria-hidden="true">
            <ChartNoAxesColumn size={20} strokeWidth={2} />
          </span>
          <p className="stats-empty-title">{NO_DECKS_STUDIED_TITLE}</p>
          <p className="stats-empty-text">{NO_DECKS_STUDIED_TEXT}</p>
        </div>
      )}
      {strongest.empty === "range" && (
        <div className="stats-empty">
          <p className="stats-empty-text">{NO_DECK_ACTIVITY_IN_RANGE}</p>
        </div>
      )}
      {strongest.rows.length > 0 && (
        <ul className="strongest-list">
          {strongest.rows.map((row) => (
            <li key={row.deckId} className="strongest-row" data-deck={row.deckId}>
              <DeckIcon emoji={row.emoji} iconColor={row.iconColor} size={32} />
              <span className="strongest-name" title={row.name}>
                {row.name}
              </span>
              <span className="stats-meter strongest-meter" aria-hidden="true">
                <span className="stats-meter-fill" style={{ width: drawn ? `${row.accuracy}%` : 0, background: iconTint(row.iconColor).foreground }} />
              </span>
              <span className="strongest-accuracy">{row.accuracyText}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
