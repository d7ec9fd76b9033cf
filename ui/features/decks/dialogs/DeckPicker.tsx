// Choosing another deck: the target of a move, or the deck to merge. Every deck
// but the current one, with a search field once there are more than five.
// The arrow keys move between the search field and the decks; Enter in the
// search field takes the first deck listed.
import "./deck-dialogs.css";
import { useMemo, useRef, useState, type KeyboardEvent } from "react";
import { Search, X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";
import { DeckIcon } from "../../../kit/DeckIcon";
import { countOf, pickerDecks, pickerEmptyText, PICKER_SEARCH_THRESHOLD } from "../../../model/decks";
import type { Deck } from "../../../model/types";
import { useAppStore } from "../../../store/store";

export interface DeckPickerProps {
  /** The deck the picker starts from; it is never offered. */
  currentDeckId: string | null;
  title?: string;
  subtitle?: string;
  onPick(deck: Deck): void;
  onClose(): void;
}

const NO_DECKS: Deck[] = [];

export function DeckPicker({ currentDeckId, title = "Move to deck", subtitle, onPick, onClose }: DeckPickerProps) {
  const decks = useAppStore((s) => s.appData?.decks ?? NO_DECKS);
  const [search, setSearch] = useState("");
  const listRef = useRef<HTMLUListElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  const others = useMemo(() => pickerDecks(decks, currentDeckId), [decks, currentDeckId]);
  const shown = useMemo(() => pickerDecks(others, null, search), [others, search]);
  const searchable = others.length > PICKER_SEARCH_THRESHOLD;

  const options = () => [...(listRef.current?.querySelectorAll<HTMLElement>(".deck-picker-option") ?? [])];
  const onListKey = (event: KeyboardEvent<HTMLUListElement>) => {
    const all = options();
    const at = all.indexOf(document.activeElement as HTMLElement);
    if (at < 0) return;
    const next = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: all.length - 1 }[event.key];
    if (next === undefined) return;
    event.preventDefault();
    if (next < 0) searchRef.current?.focus();
    else all[Math.min(next, all.length - 1)]?.focus();
  };
  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown") {
      event.preventDefault();
      options()[0]?.focus();
    } else if (event.key === "Enter" && shown[0]) {
      event.preventDefault();
      onPick(shown[0]);
    }
  };

  return (
    <Dialog label={title} onClose={onClose} className="deck-picker">
      <header className="dialog-header deck-picker-header">
        <div>
          <h2 className="dialog-title">{title}</h2>
          {subtitle && <p className="deck-picker-subtitle">{subtitle}</p>}
        </div>
        <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      {searchable && (
        <div className="deck-picker-search">
          <Search size={16} aria-hidden="true" />
          <input
            ref={searchRef}
            className="deck-picker-input"
            placeholder="Search decks..."
            aria-label="Search decks"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={onSearchKey}
            autoComplete="off"
            autoFocus
          />
        </div>
      )}
      {shown.length === 0 ? (
        <p className="deck-picker-empty">{pickerEmptyText(others.length > 0, search)}</p>
      ) : (
        <ul ref={listRef} className="deck-picker-list" aria-label="Decks" onKeyDown={onListKey}>
          {shown.map((deck, index) => (
            <li key={deck.id}>
              <button type="button" className="deck-picker-option" onClick={() => onPick(deck)} autoFocus={!searchable && index === 0}>
                <DeckIcon emoji={deck.emoji} iconColor={deck.iconColor} size={32} />
                <span className="deck-picker-name">{deck.name}</span>
                <span className="deck-picker-count">{countOf(deck.cards?.length ?? 0, "card")}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
