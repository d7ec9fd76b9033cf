// The decks screen's two empty states: no decks at all, and a filter that hides every deck.
import { Layers, Plus, SearchX, Upload } from "lucide-react";
import { noDecksMatchTitle } from "../../../model/decks";

export function NoDecks({ onNewDeck, onImport }: { onNewDeck(): void; onImport(): void }) {
  return (
    <section className="decks-empty">
      <div className="decks-empty-icon" aria-hidden="true">
        <Layers size={26} strokeWidth={1.8} />
      </div>
      <h2 className="decks-empty-title">No decks yet</h2>
      <p className="decks-empty-text">Create or import your first deck to start studying.</p>
      <div className="decks-empty-actions">
        <button type="button" className="btn btn-primary" onClick={onNewDeck}>
          <Plus size={16} aria-hidden="true" />
          New deck
        </button>
        <button type="button" className="btn btn-ghost" onClick={onImport}>
          <Upload size={16} aria-hidden="true" />
          Import
        </button>
      </div>
    </section>
  );
}

export function NoMatchingDecks({ filter, onClear }: { filter: string; onClear(): void }) {
  return (
    <section className="decks-empty decks-empty-compact">
      <div className="decks-empty-icon" aria-hidden="true">
        <SearchX size={24} strokeWidth={1.8} />
      </div>
      <h2 className="decks-empty-title">{noDecksMatchTitle(filter)}</h2>
      <p className="decks-empty-text">Try a different search, or clear the filter.</p>
      <div className="decks-empty-actions">
        <button type="button" className="btn btn-ghost" onClick={onClear}>
          Clear filter
        </button>
      </div>
    </section>
  );
}
