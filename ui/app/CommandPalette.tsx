// The command palette: a search box over the fixed entries and two entries per
// deck. Arrow keys move the highlight, Enter runs it, the mouse highlights and
// clicks; every action closes the palette.
import { useEffect, useMemo, useRef, useState } from "react";
import {
  ChartColumn,
  Download,
  Eye,
  FileUp,
  House,
  Layers,
  Play,
  Plus,
  Search,
  Settings,
  SunMoon,
  Upload,
  type LucideIcon,
} from "lucide-react";
import { findDeck, useAppStore } from "../store/store";
import { Avatar } from "../kit/Avatar";
import { DeckIcon } from "../kit/DeckIcon";
import { Dialog } from "../kit/Dialog";
import { rootIntegrations } from "./integrations";
import {
  buildPaletteEntries,
  filterPaletteEntries,
  moveHighlight,
  toggledTheme,
  type PaletteEntry,
  type PaletteEntryId,
} from "./palette";

const FIXED_ICONS: Record<Exclude<PaletteEntryId, "profile">, LucideIcon> = {
  home: House,
  decks: Layers,
  stats: ChartColumn,
  import: Upload,
  settings: Settings,
  "new-deck": Plus,
  "import-cards": FileUp,
  "toggle-theme": SunMoon,
  "export-decks": Download,
};

function runEntry(entry: PaletteEntry): void {
  const store = useAppStore.getState();
  store.setCommandPaletteOpen(false);
  if (entry.kind !== "fixed") {
    if (entry.kind === "view") {
      store.setCurrentDeckId(entry.deckId);
      store.navigateTo("screen-deck");
    } else {
      rootIntegrations.startStudy(entry.deckId);
    }
    return;
  }
  switch (entry.id) {
    case "home":
      return store.navigateTo("screen-home");
    case "decks":
      return store.navigateTo("screen-decks");
    case "stats":
      return store.navigateTo("screen-stats");
    case "import":
    case "import-cards":
      return store.navigateTo("screen-import");
    case "settings":
      return store.navigateTo("screen-settings");
    case "profile":
      return store.navigateTo("screen-profile");
    case "new-deck":
      return store.setNewDeckModalOpen(true);
    case "toggle-theme":
      return store.updateSettings({ theme: toggledTheme(store.appData?.settings.theme) });
    case "export-decks": {
      const decks = store.appData?.decks ?? [];
      if (decks.length === 0) return store.showToast("No decks to export");
      return rootIntegrations.exportAllDecks(decks);
    }
  }
}

function EntryIcon({ entry }: { entry: PaletteEntry }) {
  if (entry.kind === "fixed") {
    if (entry.id === "profile") return <Avatar size={28} />;
    const Icon = FIXED_ICONS[entry.id];
    return (
      <span className="palette-icon" aria-hidden="true">
        <Icon size={16} strokeWidth={2} />
      </span>
    );
  }
  return <PaletteDeckIcon deckId={entry.deckId} />;
}

function PaletteDeckIcon({ deckId }: { deckId: string }) {
  const deck = useAppStore((s) => findDeck(s.appData, deckId));
  return <DeckIcon emoji={deck?.emoji ?? "brain"} iconColor={deck?.iconColor} size={28} />;
}

export function CommandPalette() {
  const decks = useAppStore((s) => s.appData?.decks);
  const [query, setQuery] = useState("");
  const [highlight, setHighlight] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);

  const entries = useMemo(
    () => buildPaletteEntries((decks ?? []).map((d) => ({ id: d.id, name: d.name }))),
    [decks],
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
        if (entry) runEntry(entry);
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
              onClick={() => runEntry(entry)}
            >
              <EntryIcon entry={entry} />
              <span className="palette-label">{entry.label}</span>
              {entry.kind !== "fixed" && (
                <span className="palette-kind" aria-hidden="true">
                  {entry.kind === "study" ? <Play size={13} /> : <Eye size={13} />}
                </span>
              )}
            </div>
          ))
        )}
      </div>
    </Dialog>
  );
}
