// The theme the interface shows: the loaded setting, or the one the page
// applied before the document was loaded.
import { useAppStore } from "../store/store";
import type { Theme } from "../model/types";
import { normalizeTheme } from "./theme";

export function useTheme(): Theme {
  const setting = useAppStore((s) => s.appData?.settings.theme);
  return setting === undefined ? normalizeTheme(document.documentElement.getAttribute("data-theme")) : normalizeTheme(setting);
}

export function useReduceMotion(): boolean {
  return useAppStore((s) => s.appData?.settings.reduceMotion === true);
}
