// The global keyboard shortcuts as a decision table: given a key press and the
// state around it, what the root does. The navigation keys come from the
// registry; free of the DOM so it can be tested plainly. Escape belongs to the
// dialogs (kit/escape.ts).
import type { Destination } from "../kit/destinations";
import type { ScreenId } from "../model/types";

export type KeyAction =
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
  inTextField: boolean;
  /** The current screen keeps the navigation keys for itself. */
  screenHoldsKeys: boolean;
  signedIn: boolean;
}

export interface KeyDecision {
  action: KeyAction;
  /** Whether the key's default action is suppressed. */
  preventDefault: boolean;
}

/** Where a Ctrl key goes, and whether only a signed-in user goes there. */
export interface NavigationBinding {
  screen: ScreenId;
  needsUser: boolean;
}

export type NavigationBindings = ReadonlyMap<string, NavigationBinding>;

/** The Ctrl keys of the destinations, by key. */
export function navigationBindings(destinations: readonly Destination[]): NavigationBindings {
  const bindings = new Map<string, NavigationBinding>();
  for (const { navigationKey, screen, needsUser } of destinations) {
    if (navigationKey) bindings.set(navigationKey.key, { screen, needsUser });
  }
  return bindings;
}

const NONE: KeyDecision = { action: { kind: "none" }, preventDefault: false };

export function decideGlobalKey(press: KeyPress, ctx: KeyContext, bindings: NavigationBindings): KeyDecision {
  if (press.key === "F11") {
    if (ctx.inTextField) return NONE;
    return { action: { kind: "toggle-fullscreen" }, preventDefault: true };
  }
  if (!(press.ctrlKey || press.metaKey)) return NONE;
  const key = press.key.toLowerCase();
  if (key === "k") return { action: { kind: "open-palette" }, preventDefault: true };
  const binding = bindings.get(key);
  if (binding === undefined || ctx.inTextField || ctx.screenHoldsKeys) return NONE;
  if (binding.needsUser && !ctx.signedIn) return NONE;
  return { action: { kind: "navigate", screen: binding.screen }, preventDefault: true };
}
