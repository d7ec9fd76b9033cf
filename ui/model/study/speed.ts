// The speed round's clock: its text, its colour as time runs out, the bar's
// length, and which key presses reveal a card or grade it.
import { gradeForKey, GRADES, type Grade } from "./grades";

/** Seconds as "m:ss": 5 is "0:05", 75 is "1:15". Negative time reads as 0. */
export function formatClock(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}

/**
 * The clock's colour with `secondsLeft` of `total` seconds left: the text colour
 * for the first half, then mixed with ever more of the danger colour, reaching
 * all of it at one second left.
 */
export function speedClockColour(total: number, secondsLeft: number): string {
  const half = total / 2;
  if (secondsLeft > half) return "var(--fg)";
  const share = half <= 1 ? 1 : Math.min(1, (half - secondsLeft) / (half - 1));
  return `color-mix(in srgb, var(--fg), var(--danger-bright) ${Math.round(100 * share)}%)`;
}

/**
 * The share of the bar left after `elapsedMs` of running, 0 to 1: full at the
 * start of a card's full time, shrinking to empty over `total` seconds. A card
 * resumed with fewer seconds (`startSeconds`) starts with the bar that far down.
 */
export function barFractionAt(elapsedMs: number, total: number, startSeconds: number = total): number {
  if (!(total > 0)) return 0;
  const fraction = (startSeconds * 1000 - elapsedMs) / (total * 1000);
  return Math.min(1, Math.max(0, fraction));
}

/** The seconds a speed card runs: the setting as a whole number of at least 1, 5 when unusable. */
export function speedSeconds(setting: unknown): number {
  return typeof setting === "number" && Number.isFinite(setting) ? Math.max(1, Math.round(setting)) : 5;
}

/** What the views know of a key press. */
export interface KeyPress {
  key: string;
  ctrlKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
  repeat?: boolean;
}

/** Keys that only change other keys or the keyboard's state. */
const MODIFIER_KEYS = new Set([
  "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper", "Fn", "FnLock",
  "CapsLock", "NumLock", "ScrollLock", "Symbol", "SymbolLock",
]);

/** The study screen's own keys: edit, flag, undo and end. */
const SCREEN_KEYS = new Set(["e", "f", "u", "escape"]);

/** True when a key press during the countdown reveals the card. */
export function revealsCard(press: KeyPress): boolean {
  if (press.ctrlKey || press.altKey || press.metaKey || press.repeat) return false;
  if (MODIFIER_KEYS.has(press.key)) return false;
  return !SCREEN_KEYS.has(press.key.toLowerCase());
}

/** The grade a key chooses on a revealed speed card: 1 to 4, or ← for Again and → for Easy. */
export function speedGradeForKey(key: string): Grade | null {
  if (key === "ArrowLeft") return GRADES[0] ?? null;
  if (key === "ArrowRight") return GRADES[3] ?? null;
  return gradeForKey(key);
}
