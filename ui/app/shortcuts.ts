// The groups of the keyboard-shortcuts dialog: the global keys (the frame's
// own and the destinations' navigation keys, in key order), then the keys each
// screen declares for itself.
import type { ShortcutGroup, ShortcutRow } from "../kit/destinations";
import type { Registry } from "./registry";

const PALETTE: ShortcutRow = { keys: ["Ctrl+K"], action: "Command palette" };
const FULLSCREEN: ShortcutRow = { keys: ["F11"], action: "Toggle fullscreen" };
const CLOSE: ShortcutRow = { keys: ["Esc"], action: "Close modal" };

export function shortcutGroups(registry: Registry): ShortcutGroup[] {
  const navigation = registry.destinations
    .flatMap((d) => (d.navigationKey ? [d.navigationKey] : []))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0))
    .map(({ key, action }): ShortcutRow => ({ keys: [`Ctrl+${key.toUpperCase()}`], action }));
  return [
    { title: "Global", rows: [PALETTE, ...navigation, FULLSCREEN, CLOSE] },
    ...registry.destinations.flatMap((d) => d.shortcuts ?? []),
  ];
}
