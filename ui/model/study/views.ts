// Which of the six study views shows a card, and the shortcut rows each lists.
import type { Card, StudyMode } from "../types";
import { canCheckTyped } from "./answer-check";

export type StudyView = "classic" | "type" | "mc" | "tf" | "code" | "speed";

/** The options a multiple-choice view needs: one for each of the letters A to D. */
export const MC_OPTION_COUNT = 4;

/** True when a multiple-choice card has all four options to choose from. */
export function hasAllOptions(card: Card): boolean {
  return Array.isArray(card.options) && card.options.length >= MC_OPTION_COUNT;
}

/**
 * The view of a card in a mode (already mapped from older ids). A card its
 * view could never grade right is flipped classically instead: a multiple-
 * choice card short of options, or a typed card with no answer to type.
 */
export function chooseView(mode: StudyMode, card: Card): StudyView {
  if (mode === "speed") return "speed";
  switch (card.type ?? "basic") {
    case "mc":
      return hasAllOptions(card) ? "mc" : "classic";
    case "tf":
      return "tf";
    case "code":
      return "code";
    default:
      return mode === "type" && canCheckTyped(card) ? "type" : "classic";
  }
}

/** How a speed card is shown: choosing among options, or revealed and graded. */
export type SpeedLayout = "mc" | "tf" | "code" | "plain";

export function speedLayout(card: Card): SpeedLayout {
  switch (card.type ?? "basic") {
    case "mc":
      return hasAllOptions(card) ? "mc" : "plain";
    case "tf":
      return "tf";
    case "code":
      return "code";
    default:
      return "plain";
  }
}

export interface ShortcutRow {
  keys: string[];
  action: string;
}

const GRADE_ROWS: ShortcutRow[] = [
  { keys: ["1"], action: "Again" },
  { keys: ["2"], action: "Hard" },
  { keys: ["3"], action: "Good" },
  { keys: ["4"], action: "Easy" },
];

const SCREEN_ROWS: ShortcutRow[] = [
  { keys: ["E"], action: "Edit card" },
  { keys: ["F"], action: "Flag card" },
  { keys: ["U"], action: "Undo rating" },
  { keys: ["Esc"], action: "End session" },
];

const VIEW_ROWS: Record<StudyView, ShortcutRow[]> = {
  classic: [{ keys: ["Space", "Enter"], action: "Flip card" }, ...GRADE_ROWS],
  code: [{ keys: ["Space", "Enter"], action: "Flip card" }, ...GRADE_ROWS],
  speed: GRADE_ROWS,
  mc: [{ keys: ["A", "B", "C", "D"], action: "Select option" }],
  tf: [
    { keys: ["A"], action: "True" },
    { keys: ["B"], action: "False" },
  ],
  type: [],
};

/** The rows of the shortcuts popover: the view's own keys, then the study screen's. */
export function shortcutRows(view: StudyView): ShortcutRow[] {
  return [...VIEW_ROWS[view], ...SCREEN_ROWS];
}

/** The option keys of the choice views: a to d (either case) for the first four options. */
const OPTION_KEYS = ["a", "b", "c", "d"];

/** The option a key chooses among `count` options, or null; a key for an option that does not exist chooses nothing. */
export function optionForKey(key: string, count: number): number | null {
  const index = OPTION_KEYS.indexOf(key.toLowerCase());
  return index >= 0 && index < count ? index : null;
}

/** The letter badge of an option: "A" for the first, then "B", "C", "D". */
export const optionLetter = (index: number): string => String.fromCharCode(65 + index);

/** The option texts of a multiple-choice card. */
export function mcOptions(card: Card): string[] {
  return Array.isArray(card.options) ? card.options.map((option) => (typeof option === "string" ? option : String(option ?? ""))) : [];
}

/** True/false options are "True" then "False"; this is the index of the right one. A missing answer counts as true. */
export const trueFalseIndex = (card: Card): number => (card.answer === false ? 1 : 0);
