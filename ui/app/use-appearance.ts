// The appearance the settings ask for: the loaded theme setting, or the one the
// page applied before the document was loaded, and the reduce-motion setting.
import { useMemo } from "react";
import type { Appearance } from "../kit/appearance";
import { normalizeTheme } from "../kit/theme";
import { useAppStore } from "../store/store";

export function useAppearance(): Appearance {
  const setting = useAppStore((s) => s.appData?.settings.theme);
  const reduceMotion = useAppStore((s) => s.appData?.settings.reduceMotion === true);
  const theme = setting === undefined ? normalizeTheme(document.documentElement.getAttribute("data-theme")) : normalizeTheme(setting);
  return useMemo(() => ({ theme, reduceMotion }), [theme, reduceMotion]);
}
