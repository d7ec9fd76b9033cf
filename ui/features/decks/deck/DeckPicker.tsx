// Choosing another deck to move cards to: every deck but the current one, with
// a search field once there are more than five.
import { useState } from "react";
import { Search, X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";
import { DeckIcon } from "../../../kit/DeckIcon";
import { countOf, pickerDecks, PICKER_SEARCH_THRESHOLD } from "../../../model/decks";
import type { Deck } from "../../../model/types";
import { useEscape } from "./use-escape";
import "./deck.css";

export interface DeckPickerProps {
  decks: readonly Deck[];
  /** The deck the cards are in; it is never offered. */
  currentId: string | null;
  title?: string;
  onPick(deckId: string): void;
  onClose(): void;
}

export function DeckPicker({ decks, currentId, title = "Move to deck", onPick, onClose }: DeckPickerProps) {
  const [search, setSearch] = useState("");
  useEscape(onClose);
  const others = pickerDecks(decks, currentId);
  const shown = pickerDecks(decks, currentId, search);
  return (
    <Dialog label={title} onClose={onClose} className="deck-dialog deck-picker">
      <header className="dialog-header">
        <h2 className="dialog-title">{title}</h2>
        <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      {others.length > PICKER_SEARCH_THRESHOLD && (
        <div className="deck-picker-search">
          <Search size={15} aria-hidden="true" />
          <input
            className="deck-picker-search-field"
            placeholder="Search decks..."
            aria-label="Search decks"
            value={search}
            data-autofocus
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
      )}
      <div className="deck-picker-list">
        {others.length === 0 ? (
          <p className="deck-picker-empty">No other decks available. Create a new deck first.</p>
        ) : shown.length === 0 ? (
          <p className="deck-picker-empty">No decks match "{search}"</p>
        ) : (
          shown.map((deck) => (
            <button key={deck.id} type="button" className="deck-picker-entry" onClick={() => onPick(deck.id)}>
              <DeckIcon emoji={deck.emoji} iconColor={deck.iconColor} size={32} />
              <span className="deck-picker-name">{deck.name}</span>
              <span className="deck-picker-count">{countOf(deck.cards.length, "card")}</span>
            </button>
          ))
        )}
      </div>
    </Dialog>
  );
}
