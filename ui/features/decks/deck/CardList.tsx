// The deck's card list: its heading, "Select All" and the selection bar in
// selection mode, and one row per visible card. Only the rows in view are
// drawn, so a deck of twenty thousand cards scrolls and filters smoothly.
import { memo, useCallback, useState } from "react";
import { Check, CopyPlus, Ellipsis, FolderInput, SearchX, Tag, Trash2 } from "lucide-react";
import { VirtualList } from "../../../kit/virtual";
import { cardListLabel, cardTypeOf } from "../../../model/cards";
import { cardListHeading, cardNumber, countOf } from "../../../model/decks";
import type { Card } from "../../../model/types";
import { CardText } from "../faces";
import { Menu } from "./Popover";

export const CARD_ROW_HEIGHT = 52;

export interface CardListProps {
  cards: readonly Card[];
  totalCount: number;
  filtered: boolean;
  today: string;
  currentId: string | null;
  selectMode: boolean;
  selectedIds: ReadonlySet<string>;
  onRowClick(card: Card): void;
  onToggleAll(): void;
  onClearSearch(): void;
  onCardAction(action: "move" | "duplicate" | "delete", card: Card): void;
  onSelectionAction(action: "tag" | "move" | "delete"): void;
}

const ICON = { size: 15, "aria-hidden": true } as const;

interface CardRowProps {
  card: Card;
  index: number;
  today: string;
  current: boolean;
  checked: boolean;
  selectMode: boolean;
  onClick(card: Card): void;
  onMenu(card: Card, anchor: HTMLElement): void;
}

/** One row; redrawn only when its own card, place or marks change. */
const CardRow = memo(function CardRow({ card, index, today, current, checked, selectMode, onClick, onMenu }: CardRowProps) {
  const label = cardListLabel(card);
  const due = typeof card.due === "string" && card.due !== "" && card.due <= today;
  const tags = Array.isArray(card.tags) ? card.tags : [];
  return (
    <div className="card-row" data-current={!selectMode && current} data-checked={selectMode && checked}>
      <button
        type="button"
        className="card-row-main"
        role={selectMode ? "checkbox" : undefined}
        aria-checked={selectMode ? checked : undefined}
        aria-current={!selectMode && current ? "true" : undefined}
        onClick={() => onClick(card)}
      >
        {selectMode ? (
          <span className="card-row-check" aria-hidden="true">
            {checked && <Check size={12} strokeWidth={3} />}
          </span>
        ) : (
          <span className="card-row-number">{cardNumber(index)}</span>
        )}
        <CardText text={label} format="plain" math={cardTypeOf(card) !== "code"} singleLine className="card-row-label" />
        {due && <span className="card-pill card-pill-due">due</span>}
        {tags.length > 0 && (
          <span className="card-row-tags">
            {tags.map((tag, position) => (
              <span key={position} className="card-row-tag">
                #{tag}
              </span>
            ))}
          </span>
        )}
      </button>
      {!selectMode && (
        <button
          type="button"
          className="card-row-menu"
          aria-label="Card actions"
          title="Card actions"
          aria-haspopup="menu"
          onClick={(event) => onMenu(card, event.currentTarget)}
        >
          <Ellipsis size={16} aria-hidden="true" />
        </button>
      )}
    </div>
  );
});

export function CardList(props: CardListProps) {
  const { cards, totalCount, filtered, today, currentId, selectMode, selectedIds } = props;
  const [menu, setMenu] = useState<{ card: Card; anchor: { current: HTMLElement } } | null>(null);
  const currentIndex = currentId === null ? -1 : cards.findIndex((card) => card.id === currentId);
  const selectedCount = selectedIds.size;

  const openMenu = useCallback((card: Card, anchor: HTMLElement) => setMenu({ card, anchor: { current: anchor } }), []);
  const renderRow = (index: number) => {
    const card = cards[index]!;
    return (
      <CardRow
        card={card}
        index={index}
        today={today}
        current={card.id === currentId}
        checked={selectedIds.has(card.id)}
        selectMode={selectMode}
        onClick={props.onRowClick}
        onMenu={openMenu}
      />
    );
  };

  return (
    <section className="deck-panel card-list-panel" aria-label="Cards">
      <header className="card-list-header">
        <h2 className="card-list-heading">{cardListHeading(cards.length, totalCount, filtered)}</h2>
        {selectMode && cards.length > 0 && (
          <button type="button" className="link-button" onClick={props.onToggleAll}>
            Select All
          </button>
        )}
      </header>
      {selectMode && selectedCount > 0 && (
        <div className="selection-bar" role="toolbar" aria-label="Selected cards">
          <span className="selection-count">{countOf(selectedCount, "card")} selected</span>
          <div className="selection-actions">
            <button type="button" className="btn btn-ghost btn-small" onClick={() => props.onSelectionAction("tag")}>
              <Tag {...ICON} />
              Tag
            </button>
            <button type="button" className="btn btn-ghost btn-small" onClick={() => props.onSelectionAction("move")}>
              <FolderInput {...ICON} />
              Move
            </button>
            <button type="button" className="btn btn-danger-soft btn-small" onClick={() => props.onSelectionAction("delete")}>
              <Trash2 {...ICON} />
              Delete
            </button>
          </div>
        </div>
      )}
      {cards.length === 0 ? (
        <div className="card-list-empty">
          <SearchX size={22} aria-hidden="true" />
          <p>No cards match your search</p>
          <button type="button" className="link-button" onClick={props.onClearSearch}>
            Clear search
          </button>
        </div>
      ) : (
        <VirtualList
          className="card-list"
          aria-label="Card list"
          count={cards.length}
          rowHeight={CARD_ROW_HEIGHT}
          rowKey={(index) => cards[index]!.id}
          renderRow={renderRow}
          revealIndex={currentIndex}
        />
      )}
      {menu && (
        <Menu
          anchor={menu.anchor}
          label="Card actions"
          onClose={() => setMenu(null)}
          items={[
            { label: "Move to deck", icon: <FolderInput {...ICON} />, onSelect: () => props.onCardAction("move", menu.card) },
            { label: "Duplicate card", icon: <CopyPlus {...ICON} />, onSelect: () => props.onCardAction("duplicate", menu.card) },
            { label: "Delete card", icon: <Trash2 {...ICON} />, danger: true, onSelect: () => props.onCardAction("delete", menu.card) },
          ]}
        />
      )}
    </section>
  );
}
