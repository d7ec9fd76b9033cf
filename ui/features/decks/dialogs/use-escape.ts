// Escape closes a deck dialog. The root's own overlays (the command palette and
// the shortcuts dialog) lie above every deck dialog, so while one of them is
// open the key is theirs.
import { useEffect, useRef } from "react";
import { useAppStore } from "../../../store/store";

export function useEscape(onEscape: () => void, enabled = true): void {
  const handler = useRef(onEscape);
  handler.current = onEscape;
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      const { commandPaletteOpen, shortcutsModalOpen } = useAppStore.getState();
      if (commandPaletteOpen || shortcutsModalOpen) return;
      handler.current();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [enabled]);
}
