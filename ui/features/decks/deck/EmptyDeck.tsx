// A deck without cards: the invitation to add the first one or to import.
import { Layers, Plus, Upload } from "lucide-react";

export function EmptyDeck({ onAddCard, onImport }: { onAddCard(): void; onImport(): void }) {
  return (
    <section className="deck-panel deck-empty">
      <div className="placeholder-icon" aria-hidden="true">
        <Layers size={26} strokeWidth={1.8} />
      </div>
      <h2 className="deck-empty-title">No cards yet</h2>
      <p className="deck-empty-text">Add your first card to start studying, or import from Anki, CSV, or Kivora AI.</p>
      <div className="deck-empty-actions">
        <button type="button" className="btn btn-primary" onClick={onAddCard}>
          <Plus size={16} aria-hidden="true" />
          Add card
        </button>
        <button type="button" className="btn btn-ghost" onClick={onImport}>
          <Upload size={15} aria-hidden="true" />
          Import
        </button>
      </div>
    </section>
  );
}
