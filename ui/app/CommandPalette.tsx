// The command palette: a search box over the registry's destinations and
// commands and the entries of every deck. Arrow keys move the highlight, Enter
// runs it, the mouse highlights and clicks; every action closes the palette.
import { useEffect, useMemo, useRef, useState } from "react";
import { Search } from "lucide-react";
import { DeckIcon } from "../kit/DeckIcon";
import { Dialog } from "../kit/Dialog";
import { findDeck, useAppStore } from "../store/store";
import { buildPaletteItems, filterPaletteEntries, moveHighlight, type PaletteItem } from "./palette";
import { REGISTRY } from "./registry";

function runItem(item: PaletteItem): void {
  const store = useAppStore.getState();
  store.setCommandPaletteOpen(false);
  const { action } = item;
  switch (action.kind) {
    case "go":
      return store.navigateTo(action.screen);
    case "command":
      return action.command.run();
    case "deck":
      return action.command.run(action.deckId);
  }
}

function ItemIcon({ item }: { item: PaletteItem }) {
  if (item.action.kind === "deck") return <PaletteDeckIcon deckId={item.action.deckId} />;
  if (!item.icon) return null;
  const { component: Icon, bare } = item.icon;
  if (bare) return <Icon size={28} />;
  return (
    <span className="palette-icon" aria-hidden="true">
      <Icon size={16} strokeWidth={2} />
    </span>
  );
}

function PaletteDeckIcon({ deckId }: { deckId: string }) {
  const deck = useAppStore((s) => findDeck(s.appData, deckId));
  return <DeckIcon emoji={deck?.emoji ?? "brain"} iconColor={deck?.iconColor} size={28} />;
}

export function CommandPalette() {
  const decks = useAppStore((s) => s.appData?.decks);
  const signedIn = useAppStore((s) => s.currentUser !== null);
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);

  const entries = useMemo(
    () => buildPaletteItems(REGISTRY, { signedIn, decks: (decks ?? []).map((d) => ({ id: d.id, name: d.name })) }),
    [decks, signedIn],
  );
  const visible = useMemo(() => filterPaletteEntries(entries, query), [entries, query]);

  // The palette's own keys act before anything else sees them.
  const stateRef = useRef({ visible, highlight });
  stateRef.current = { visible, highlight };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { visible: list, highlight: index } = stateRef.current;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        setHighlight(moveHighlight(index, event.key === "ArrowDown" ? 1 : -1, list.length));
      } else if (event.key === "Enter") {
        const entry = list[index];
        if (entry) runItem(entry);
      } else {
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, []);

  useEffect(() => {
    listRef.current
      ?.querySelector<HTMLElement>(`[data-index="${highlight}"]`)
      ?.scrollIntoView({ block: "nearest" });
  }, [highlight, visible]);

  const close = () => useAppStore.getState().setCommandPaletteOpen(false);
  const activeId = visible[highlight] ? `palette-entry-${highlight}` : undefined;

  return (
    <Dialog label="Command palette" onClose={close} className="palette" placement="top">
      <div className="palette-search">
        <Search size={18} aria-hidden="true" className="palette-search-icon" />
        <input
          className="palette-input"
          placeholder="Search or jump to..."
          aria-label="Search or jump to..."
          role="combobox"
          aria-expanded="true"
          aria-controls="palette-list"
          aria-activedescendant={activeId}
          value={query}
          autoFocus
          data-autofocus
          spellCheck={false}
          autoComplete="off"
          onChange={(event) => {
            setQuery(event.currentTarget.value);
            setHighlight(0);
          }}
        />
        <kbd className="keycap">Esc</kbd>
      </div>
      <div className="palette-list" id="palette-list" role="listbox" aria-label="Commands" ref={listRef}>
        {visible.length === 0 ? (
          <p className="palette-empty">No results for “{query}”</p>
        ) : (
          visible.map((entry, index) => (
            <div
              key={entry.key}
              id={`palette-entry-${index}`}
              role="option"
              aria-selected={index === highlight}
              data-index={index}
              className="palette-entry"
              onMouseMove={() => index !== highlight && setHighlight(index)}
              onClick={() => runItem(entry)}
            >
              <ItemIcon item={entry} />
              <span className="palette-label">{entry.label}</span>
              {entry.mark && (
                <span className="palette-kind" aria-hidden="true">
                  <entry.mark size={13} />
                </span>
              )}
            </div>
          ))
        )}
      </div>
    </Dialog>
  );
}
