// The command palette's entries, derived from the registry, with filtering and
// highlight movement. While signed out it offers only what needs no account.
import type { Command, DeckCommand, Icon } from "../kit/destinations";
import type { ScreenId } from "../model/types";
import type { Registry } from "./registry";

export type PaletteAction =
  | { kind: "go"; screen: ScreenId }
  | { kind: "command"; command: Command }
  | { kind: "deck"; command: DeckCommand; deckId: string };

export interface PaletteItem {
  key: string;
  label: string;
  /** Drawn on the palette's tile, or as it is when bare; deck entries show the deck's own icon. */
  icon?: { component: Icon; bare: boolean };
  /** The mark at the end of a deck entry. */
  mark?: Icon;
  action: PaletteAction;
}

export interface PaletteDeck {
  id: string;
  name: string;
}

/** Destinations first, then the commands, then each deck's entries in deck order. */
export function buildPaletteItems(registry: Registry, { signedIn, decks }: { signedIn: boolean; decks: readonly PaletteDeck[] }): PaletteItem[] {
  const offered = (entry: { needsUser: boolean }) => signedIn || !entry.needsUser;
  const items: PaletteItem[] = [];
  for (const destination of registry.destinations) {
    const entry = destination.palette;
    if (!entry || !offered(destination)) continue;
    items.push({
      key: destination.screen,
      label: entry.label,
      icon: { component: entry.icon, bare: entry.bare === true },
      action: { kind: "go", screen: destination.screen },
    });
  }
  for (const command of registry.commands.filter(offered)) {
    items.push({ key: command.id, label: command.label, icon: { component: command.icon, bare: false }, action: { kind: "command", command } });
  }
  const deckCommands = registry.deckCommands.filter(offered);
  decks.forEach((deck, index) => {
    for (const command of deckCommands) {
      items.push({
        key: `${command.id}-${index}-${deck.id}`,
        label: command.label(deck.name),
        mark: command.mark,
        action: { kind: "deck", command, deckId: deck.id },
      });
    }
  });
  return items;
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
