// The side rail's destinations and the rules for which screens show it.
import type { ScreenId } from "../model/types";

export interface RailItem {
  id: "home" | "decks" | "stats" | "create" | "import" | "settings";
  label: string;
  screen: ScreenId;
}

export const RAIL_ITEMS: readonly RailItem[] = [
  { id: "home", label: "Home", screen: "screen-home" },
  { id: "decks", label: "Decks", screen: "screen-decks" },
  { id: "stats", label: "Stats", screen: "screen-stats" },
  { id: "create", label: "Create", screen: "screen-create" },
  { id: "import", label: "Import", screen: "screen-import" },
  { id: "settings", label: "Settings", screen: "screen-settings" },
];

const RAIL_SCREENS = new Set<string>([
  "screen-home",
  "screen-decks",
  "screen-deck",
  "screen-stats",
  "screen-settings",
  "screen-import",
  "screen-profile",
  "screen-create",
]);

export function screenHasRail(screen: string): boolean {
  return RAIL_SCREENS.has(screen);
}

/** An item is current when the screen id without "screen-" is its id; Decks also on the deck screen. */
export function isRailItemCurrent(itemId: RailItem["id"], screen: string): boolean {
  const name = screen.startsWith("screen-") ? screen.slice("screen-".length) : screen;
  return name === itemId || (itemId === "decks" && name === "deck");
}
