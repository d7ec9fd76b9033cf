// The deck screen's header: the deck's name and streak, its three figures, and
// the buttons "Select", "New card", "More" and the study button. In selection
// mode only "Cancel" and the count of selected cards remain.
import { memo, useRef, useState } from "react";
import { CopyPlus, Download, Ellipsis, Flame, GitMerge, Pencil, Play, Plus, Upload } from "lucide-react";
import { DeckIcon } from "../../../kit/DeckIcon";
import type { Deck } from "../../../model/types";
import { Menu, type MenuItem } from "./Popover";

export type DeckMenuEntry = "edit" | "duplicate" | "merge" | "export" | "import";

export interface DeckHeaderProps {
  deck: Deck;
  dueCount: number;
  accuracy: string;
  selectMode: boolean;
  selectedCount: number;
  onToggleSelect(): void;
  onNewCard(): void;
  onMenu(entry: DeckMenuEntry): void;
  onStudy(): void;
}

const ICON = { size: 15, "aria-hidden": true } as const;

export const DeckHeader = memo(function DeckHeader({
  deck,
  dueCount,
  accuracy,
  selectMode,
  selectedCount,
  onToggleSelect,
  onNewCard,
  onMenu,
  onStudy,
}: DeckHeaderProps) {
  const moreButton = useRef<HTMLButtonElement>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const items: MenuItem[] = [
    { label: "Edit deck", icon: <Pencil {...ICON} />, onSelect: () => onMenu("edit") },
    { label: "Duplicate deck", icon: <CopyPlus {...ICON} />, onSelect: () => onMenu("duplicate") },
    { label: "Merge deck", icon: <GitMerge {...ICON} />, onSelect: () => onMenu("merge") },
    { label: "Export", icon: <Download {...ICON} />, onSelect: () => onMenu("export") },
    { label: "Import", icon: <Upload {...ICON} />, onSelect: () => onMenu("import") },
  ];
  const streak = deck.streak ?? 0;

  return (
    <header className="deck-header">
      <div className="deck-title-block">
        <DeckIcon emoji={deck.emoji} iconColor={deck.iconColor} size={48} />
        <div className="deck-title-text">
          <span className="deck-eyebrow">Deck</span>
          <div className="deck-title-row">
            <h1 className="deck-title">{deck.name}</h1>
            {streak >= 1 && (
              <span className="deck-streak" title={`${streak} day deck streak`}>
                <Flame size={14} aria-hidden="true" />
                {streak}d
              </span>
            )}
          </div>
          <dl className="deck-figures">
            <div className="deck-figure">
              <dt>Cards</dt>
              <dd>{deck.cards.length}</dd>
            </div>
            <div className="deck-figure" data-highlight={dueCount > 0}>
              <dt>Due</dt>
              <dd>{dueCount}</dd>
            </div>
            <div className="deck-figure">
              <dt>Accuracy</dt>
              <dd>{accuracy}</dd>
            </div>
          </dl>
        </div>
      </div>
      <div className="deck-header-actions">
        {selectMode && selectedCount > 0 && <span className="deck-selected-count">{selectedCount} selected</span>}
        <button type="button" className="btn btn-ghost" onClick={onToggleSelect} aria-pressed={selectMode}>
          {selectMode ? "Cancel" : "Select"}
        </button>
        {!selectMode && (
          <>
            <button type="button" className="btn btn-ghost" onClick={onNewCard}>
              <Plus size={16} aria-hidden="true" />
              New card
            </button>
            <button
              ref={moreButton}
              type="button"
              className="btn btn-ghost btn-icon-only"
              aria-label="More"
              title="More"
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              onClick={() => setMenuOpen((open) => !open)}
            >
              <Ellipsis size={18} aria-hidden="true" />
            </button>
            <button type="button" className="btn btn-primary" onClick={onStudy}>
              <Play size={14} aria-hidden="true" fill="currentColor" />
              {dueCount > 0 ? `Study ${dueCount}` : "Review"}
            </button>
          </>
        )}
      </div>
      {menuOpen && <Menu anchor={moreButton} label="More" items={items} onClose={() => setMenuOpen(false)} />}
    </header>
  );
});
