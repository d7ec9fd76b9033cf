// The three study modes: their labels on the picker's tiles and the session's
// tabs and header, hints, icons and colour categories.
import type { Settings, StudyMode } from "../types";

export interface StudyModeInfo {
  id: StudyMode;
  /** On the picker's tile and the session's tab. */
  tileLabel: string;
  /** In the session's header. */
  headerLabel: string;
  /** Under the tile label in the picker. */
  hint: string;
  icon: "book" | "type" | "zap";
  category: "blue" | "teal" | "gold";
}

export const STUDY_MODES: readonly StudyModeInfo[] = [
  {
    id: "classic",
    tileLabel: "Classic",
    headerLabel: "Classic flip",
    hint: "See front, flip, grade with Again / Hard / Good / Easy",
    icon: "book",
    category: "blue",
  },
  {
    id: "type",
    tileLabel: "Type",
    headerLabel: "Typed quiz",
    hint: "Type the answer - checked instantly against the back",
    icon: "type",
    category: "teal",
  },
  {
    id: "speed",
    tileLabel: "Speed",
    headerLabel: "Speed round",
    hint: "Every card is timed - rapid-fire answers against the clock",
    icon: "zap",
    category: "gold",
  },
];

/** Modes of older versions and the mode that now stands in for each. */
const RETIRED_MODES: Readonly<Record<string, StudyMode>> = { smart: "classic", "type-plus": "type" };

/** The mode a stored or chosen value means; anything unknown studies in classic flip. */
export function effectiveMode(mode: unknown): StudyMode {
  if (typeof mode !== "string") return "classic";
  if (STUDY_MODES.some((info) => info.id === mode)) return mode as StudyMode;
  return Object.hasOwn(RETIRED_MODES, mode) ? RETIRED_MODES[mode]! : "classic";
}

/** The mode a new session starts in: the setting, read through `effectiveMode`. */
export function defaultModeOf(settings: Pick<Settings, "defaultStudyMode"> | null | undefined): StudyMode {
  return effectiveMode(settings?.defaultStudyMode);
}

/** The table row of a mode. */
export function studyModeInfo(mode: unknown): StudyModeInfo {
  const id = effectiveMode(mode);
  return STUDY_MODES.find((info) => info.id === id)!;
}
