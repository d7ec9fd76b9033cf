// Above the card list: the search field, the "Filter" popover with its type
// and status groups, the chips of the active filters and the "Showing" line.
import { memo, useRef, useState } from "react";
import { ListFilter, Search, X } from "lucide-react";
import { CARD_TYPES, filterTypeLabel } from "../../../model/cards";
import { activeFilterChips, CARD_STATUSES, isCardFilterActive, showingLine, type CardFilter } from "../../../model/decks";
import { Popover } from "./Popover";

export interface CardToolbarProps {
  filter: CardFilter;
  visibleCount: number;
  totalCount: number;
  onChange(filter: CardFilter): void;
}

export const CardToolbar = memo(function CardToolbar({ filter, visibleCount, totalCount, onChange }: CardToolbarProps) {
  const filterButton = useRef<HTMLButtonElement>(null);
  const searchField = useRef<HTMLInputElement>(null);
  const [open, setOpen] = useState(false);
  const chips = activeFilterChips(filter);
  const filterCount = filter.types.length + (filter.status === "all" ? 0 : 1);

  const toggleType = (type: string) =>
    onChange({ ...filter, types: filter.types.includes(type) ? filter.types.filter((t) => t !== type) : [...filter.types, type] });

  return (
    <div className="card-toolbar">
      <div className="card-toolbar-row">
        <div className="card-search">
          <Search size={15} aria-hidden="true" className="card-search-icon" />
          <input
            ref={searchField}
            className="card-search-field"
            type="text"
            placeholder="Search cards..."
            aria-label="Search cards"
            value={filter.search}
            onChange={(event) => onChange({ ...filter, search: event.target.value })}
          />
          {filter.search !== "" && (
            <button
              type="button"
              className="card-search-clear"
              aria-label="Clear search"
              onClick={() => {
                onChange({ ...filter, search: "" });
                searchField.current?.focus();
              }}
            >
              <X size={14} aria-hidden="true" />
            </button>
          )}
        </div>
        <button
          ref={filterButton}
          type="button"
          className="btn btn-ghost card-filter-button"
          aria-label="Filter"
          aria-haspopup="dialog"
          aria-expanded={open}
          data-active={filterCount > 0}
          onClick={() => setOpen((now) => !now)}
        >
          <ListFilter size={15} aria-hidden="true" />
          Filter
          {filterCount > 0 && (
            <span className="card-filter-count" aria-hidden="true">
              {filterCount}
            </span>
          )}
        </button>
      </div>

      {chips.length > 0 && (
        <div className="card-chips">
          {chips.map((chip) => (
            <span key={`${chip.kind}-${chip.id}`} className="card-chip">
              {chip.label}
              <button
                type="button"
                className="card-chip-remove"
                aria-label={`Remove filter ${chip.label}`}
                onClick={() => (chip.kind === "type" ? toggleType(chip.id) : onChange({ ...filter, status: "all" }))}
              >
                <X size={12} aria-hidden="true" />
              </button>
            </span>
          ))}
          <button type="button" className="link-button" onClick={() => onChange({ ...filter, types: [], status: "all" })}>
            Clear all
          </button>
        </div>
      )}
      {isCardFilterActive(filter) && <p className="card-showing">{showingLine(visibleCount, totalCount)}</p>}

      {open && (
        <Popover anchor={filterButton} label="Filter" role="dialog" align="end" className="card-filter" onClose={() => setOpen(false)}>
          <fieldset className="card-filter-group">
            <legend>Card type</legend>
            {CARD_TYPES.map((type) => (
              <label key={type} className="card-filter-option">
                <input type="checkbox" checked={filter.types.includes(type)} onChange={() => toggleType(type)} />
                <span>{filterTypeLabel(type)}</span>
              </label>
            ))}
          </fieldset>
          <fieldset className="card-filter-group">
            <legend>Status</legend>
            {CARD_STATUSES.map((status) => (
              <label key={status.id} className="card-filter-option">
                <input type="radio" name="card-status" checked={filter.status === status.id} onChange={() => onChange({ ...filter, status: status.id })} />
                <span>{status.label}</span>
              </label>
            ))}
          </fieldset>
        </Popover>
      )}
    </div>
  );
});
