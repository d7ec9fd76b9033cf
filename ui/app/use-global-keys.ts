// The one window-wide key handler of the root.
import { useEffect } from "react";
import { useAppStore } from "../store/store";
import { decideGlobalKey, isTextField } from "./keys";
import { toggleFullscreen } from "../platform/window-ops";

export function useGlobalKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const store = useAppStore.getState();
      const { action, preventDefault } = decideGlobalKey(event, {
        screen: store.screen,
        inTextField: isTextField(document.activeElement),
        paletteOpen: store.commandPaletteOpen,
        shortcutsOpen: store.shortcutsModalOpen,
        newDeckOpen: store.newDeckModalOpen,
      });
      if (preventDefault) event.preventDefault();
      switch (action.kind) {
        case "close-palette":
          return store.setCommandPaletteOpen(false);
        case "close-shortcuts":
          return store.setShortcutsModalOpen(false);
        case "close-new-deck":
          return store.setNewDeckModalOpen(false);
        case "toggle-fullscreen":
          return void toggleFullscreen();
        case "open-palette":
          return store.setCommandPaletteOpen(true);
        case "navigate":
          return store.navigateTo(action.screen);
        case "none":
          return;
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
