// The command palette's entries, filtering and highlight movement.

export type PaletteEntryId =
  | "home"
  | "decks"
  | "stats"
  | "import"
  | "settings"
  | "profile"
  | "new-deck"
  | "import-cards"
  | "toggle-theme"
  | "export-decks";

export type PaletteEntry =
  | { kind: "fixed"; id: PaletteEntryId; key: string; label: string }
  | { kind: "study" | "view"; key: string; label: string; deckId: string };

export interface PaletteDeck {
  id: string;
  name: string;
}

export const FIXED_ENTRIES: readonly { id: PaletteEntryId; label: string }[] = [
  { id: "home", label: "Go to Home" },
  { id: "decks", label: "Go to Decks" },
  { id: "stats", label: "Go to Stats" },
  { id: "import", label: "Go to Import" },
  { id: "settings", label: "Go to Settings" },
  { id: "profile", label: "Go to Profile" },
  { id: "new-deck", label: "New deck" },
  { id: "import-cards", label: "Import cards" },
  { id: "toggle-theme", label: "Toggle theme" },
  { id: "export-decks", label: "Export all decks" },
];

/** Fixed entries first, then "Study …" and "View …" for every deck in deck order. */
export function buildPaletteEntries(decks: readonly PaletteDeck[]): PaletteEntry[] {
  const entries: PaletteEntry[] = FIXED_ENTRIES.map((e) => ({ kind: "fixed", id: e.id, key: e.id, label: e.label }));
  decks.forEach((deck, index) => {
    entries.push({ kind: "study", key: `study-${index}-${deck.id}`, label: `Study ${deck.name}`, deckId: deck.id });
    entries.push({ kind: "view", key: `view-${index}-${deck.id}`, label: `View ${deck.name}`, deckId: deck.id });
  });
  return entries;
}

/** Entries whose lower-cased label contains the trimmed, lower-cased query, in list order. */
export function filterPaletteEntries<T extends { label: string }>(entries: readonly T[], query: string): T[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [...entries];
  return entries.filter((e) => e.label.toLowerCase().includes(needle));
}

/** Moves the highlight by one, stopping at either end of a list of `count` entries. */
export function moveHighlight(index: number, delta: 1 | -1, count: number): number {
  if (count <= 0) return 0;
  return Math.min(count - 1, Math.max(0, index + delta));
}

/** The theme "Toggle theme" writes: light from dark or unset, dark otherwise. */
export function toggledTheme(current: string | null | undefined): "light" | "dark" {
  return current === "dark" || current == null ? "light" : "dark";
}
