// The appearance the interface shows: the colour theme and whether motion is
// reduced. The application root provides it from the settings; the kit's parts
// read it here, so that they need no store.
import { createContext, useContext } from "react";
import type { Theme } from "../model/types";
import { normalizeTheme } from "./theme";

export interface Appearance {
  theme: Theme;
  reduceMotion: boolean;
}

const AppearanceContext = createContext<Appearance | null>(null);

export const AppearanceProvider = AppearanceContext.Provider;

/** Without a provider: the theme the page applied before the interface started, and full motion. */
function pageAppearance(): Appearance {
  return { theme: normalizeTheme(document.documentElement.getAttribute("data-theme")), reduceMotion: false };
}

export function useTheme(): Theme {
  return (useContext(AppearanceContext) ?? pageAppearance()).theme;
}

export function useReduceMotion(): boolean {
  return useContext(AppearanceContext)?.reduceMotion ?? false;
}
