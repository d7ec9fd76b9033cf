// What a feature declares to the application frame, once: its screens with
// their rail button, palette entry and navigation key, and its palette
// commands. The frame derives the side rail, the command palette, the global
// keys and the shortcuts dialog from these declarations (app/registry.tsx).
import type { ComponentType } from "react";
import type { ScreenId } from "../model/types";

/** An icon drawn `size` pixels wide: a line icon, which also takes a stroke width, or a picture. */
export type Icon = ComponentType<{ size: number; strokeWidth?: number }>;

export interface RailButton {
  label: string;
  icon: Icon;
  /** Among the main destinations at the top (the default), or at the foot of the rail. */
  place?: "main" | "foot";
  /** Other screens on which the button is marked current. */
  currentOn?: readonly ScreenId[];
}

export interface PaletteEntry {
  label: string;
  icon: Icon;
  /** Drawn as it is (a picture such as the avatar) instead of on the palette's tile. */
  bare?: boolean;
}

/** A Ctrl shortcut that goes to the destination. */
export interface NavigationKey {
  /** The key pressed with Ctrl (or Command), in lower case. */
  key: string;
  /** What the shortcuts dialog calls it. */
  action: string;
}

export interface ShortcutRow {
  keys: readonly string[];
  action: string;
}

export interface ShortcutGroup {
  title: string;
  rows: readonly ShortcutRow[];
}

export interface Destination {
  screen: ScreenId;
  component: ComponentType;
  /** Only for a signed-in user: while signed out, neither the palette nor a key leads here. */
  needsUser: boolean;
  /** The side rail stands beside the screen. */
  withRail: boolean;
  /** Drawn inside an error guard (the default; not the sign-in screen). */
  guarded?: boolean;
  /** Scrolls vertically (the default; not the study screen). */
  scrolls?: boolean;
  /** Enters by sliding alone, without fading in. */
  slidesIn?: boolean;
  /** Drawn above the screen, inside its transition (a back link). */
  above?: ComponentType;
  rail?: RailButton;
  palette?: PaletteEntry;
  navigationKey?: NavigationKey;
  /** While the screen is shown the navigation keys do nothing: it keeps the keyboard for itself. */
  holdsKeys?: boolean;
  /** The screen's own keys, listed in the shortcuts dialog after the global ones. */
  shortcuts?: readonly ShortcutGroup[];
}

/** A palette entry that does something other than going to a destination. */
export interface Command {
  id: string;
  label: string;
  icon: Icon;
  needsUser: boolean;
  run(): void;
}

/** A palette entry offered for every deck, after the fixed entries. */
export interface DeckCommand {
  id: string;
  label(deckName: string): string;
  /** The small mark at the entry's end that tells the kinds of deck entries apart. */
  mark: Icon;
  needsUser: boolean;
  run(deckId: string): void;
}
