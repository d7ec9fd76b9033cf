// Escape closes a deck dialog. The root's own overlays (the command palette and
// the shortcuts dialog) lie above every deck dialog, so while one of them is
// open the key is theirs. The root closes them on the same key press, so
// whether one was open is read before any handler runs (capture phase).
import { useEffect, useRef } from "react";
import { useAppStore } from "../../../store/store";

export function useEscape(onEscape: () => void, enabled = true): void {
  const handler = useRef(onEscape);
  handler.current = onEscape;
  useEffect(() => {
    if (!enabled) return;
    let rootOverlayOpen = false;
    const beforeHandlers = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      const { commandPaletteOpen, shortcutsModalOpen } = useAppStore.getState();
      rootOverlayOpen = commandPaletteOpen || shortcutsModalOpen;
    };
    const afterHandlers = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !event.defaultPrevented && !rootOverlayOpen) handler.current();
    };
    window.addEventListener("keydown", beforeHandlers, true);
    window.addEventListener("keydown", afterHandlers);
    return () => {
      window.removeEventListener("keydown", beforeHandlers, true);
      window.removeEventListener("keydown", afterHandlers);
    };
  }, [enabled]);
}
