// The global keyboard shortcuts as a decision table: given a key press and the
// state around it, what the root does. Free of the DOM so it can be tested plainly.

import type { ScreenId } from "../model/types";

export type KeyAction =
  | { kind: "close-palette" }
  | { kind: "close-shortcuts" }
  | { kind: "close-new-deck" }
  | { kind: "toggle-fullscreen" }
  | { kind: "open-palette" }
  | { kind: "navigate"; screen: ScreenId }
  | { kind: "none" };

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
}

export interface KeyContext {
  screen: string;
  inTextField: boolean;
  paletteOpen: boolean;
  shortcutsOpen: boolean;
  newDeckOpen: boolean;
}

export interface KeyDecision {
  action: KeyAction;
  /** Whether the key's default action is suppressed. */
  preventDefault: boolean;
}

const NONE: KeyDecision = { action: { kind: "none" }, preventDefault: false };

const CTRL_NAVIGATION: Record<string, ScreenId> = {
  ",": "screen-settings",
  i: "screen-import",
  d: "screen-decks",
  h: "screen-home",
};

export function decideGlobalKey(press: KeyPress, ctx: KeyContext): KeyDecision {
  if (press.key === "Escape") {
    // Escape keeps its default action; it closes the topmost of the three overlays.
    if (ctx.paletteOpen) return { action: { kind: "close-palette" }, preventDefault: false };
    if (ctx.shortcutsOpen) return { action: { kind: "close-shortcuts" }, preventDefault: false };
    if (ctx.newDeckOpen) return { action: { kind: "close-new-deck" }, preventDefault: false };
    return NONE;
  }
  if (press.key === "F11") {
    if (ctx.inTextField) return NONE;
    return { action: { kind: "toggle-fullscreen" }, preventDefault: true };
  }
  if (!(press.ctrlKey || press.metaKey)) return NONE;
  const key = press.key.toLowerCase();
  if (key === "k") return { action: { kind: "open-palette" }, preventDefault: true };
  const screen = CTRL_NAVIGATION[key];
  if (screen === undefined || ctx.inTextField || ctx.screen === "screen-study") return NONE;
  return { action: { kind: "navigate", screen }, preventDefault: true };
}

/** A text field is an input box, a multi-line text box or an editable element. */
export function isTextField(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  if (tag === "INPUT" || tag === "TEXTAREA") return true;
  return (element as HTMLElement).isContentEditable === true;
}
