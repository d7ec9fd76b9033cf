// The one window-wide key handler of the root.
import { useEffect } from "react";
import { toggleFullscreen } from "../platform/window-ops";
import { useAppStore } from "../store/store";
import { isTextField } from "../kit/editable";
import { decideGlobalKey, navigationBindings } from "./keys";
import { destinationOf, REGISTRY } from "./registry";

const bindings = navigationBindings(REGISTRY.destinations);

export function useGlobalKeys(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const store = useAppStore.getState();
      const { action, preventDefault } = decideGlobalKey(
        event,
        {
          inTextField: isTextField(document.activeElement),
          screenHoldsKeys: destinationOf(store.screen)?.holdsKeys === true,
          signedIn: store.currentUser !== null,
        },
        bindings,
      );
      if (preventDefault) event.preventDefault();
      switch (action.kind) {
        case "toggle-fullscreen":
          return void toggleFullscreen();
        case "open-palette":
          // Until the user has chosen what to do with a damaged data file, nothing leads away.
          if (store.dataFileProblem !== null) return;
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
