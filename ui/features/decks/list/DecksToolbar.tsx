// The decks screen's toolbar: the filter field, the four sorts and the layout.
import { useRef } from "react";
import { Search, X } from "lucide-react";
import { Segmented } from "../../../kit/controls";
import { DECK_SORTS, type DeckSort } from "../../../model/decks";
import type { DecksView } from "../../../model/types";

const SORT_OPTIONS = DECK_SORTS.map(({ id, label }) => ({ value: id, label }));
const VIEW_OPTIONS: { value: DecksView; label: string }[] = [
  { value: "list", label: "List" },
  { value: "grid", label: "Grid" },
];

export interface DecksToolbarProps {
  filter: string;
  onFilter(text: string): void;
  sort: DeckSort;
  onSort(sort: DeckSort): void;
  view: DecksView;
  onView(view: DecksView): void;
}

export function DecksToolbar({ filter, onFilter, sort, onSort, view, onView }: DecksToolbarProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  return (
    <div className="decks-toolbar">
      <div className="decks-filter">
        <Search size={16} aria-hidden="true" className="decks-filter-icon" />
        <input
          ref={inputRef}
          className="decks-filter-input"
          placeholder="Filter decks..."
          aria-label="Filter decks"
          value={filter}
          onChange={(event) => onFilter(event.target.value)}
          autoComplete="off"
          spellCheck={false}
        />
        {filter && (
          <button
            type="button"
            className="decks-filter-clear"
            aria-label="Clear filter text"
            onClick={() => {
              onFilter("");
              inputRef.current?.focus();
            }}
          >
            <X size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      <div className="decks-toolbar-choices">
        <Segmented label="Sort decks" options={SORT_OPTIONS} value={sort} onChange={onSort} />
        <Segmented label="Layout" options={VIEW_OPTIONS} value={view} onChange={onView} />
      </div>
    </div>
  );
}
