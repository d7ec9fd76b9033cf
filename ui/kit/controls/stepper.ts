// Pure rules of the number stepper: stepping, typing, leaving the field and the
// minutes-and-seconds display. The component only wires these to the DOM.

export interface StepperRange {
  min: number;
  max: number;
}

export function clampToRange(value: number, { min, max }: StepperRange): number {
  return Math.min(max, Math.max(min, value));
}

/** The value after pressing "Decrease" (direction -1) or "Increase" (+1). */
export function stepBy(value: number, direction: 1 | -1, step: number, range: StepperRange): number {
  return clampToRange(value + direction * step, range);
}

export function canDecrease(value: number, range: StepperRange): boolean {
  return value > range.min;
}

export function canIncrease(value: number, range: StepperRange): boolean {
  return value < range.max;
}

export interface TypedInput {
  /** What the field keeps showing: the digits as typed. */
  text: string;
  /** The clamped number to write at once, or null when no digit is left. */
  write: number | null;
}

/**
 * One edit of the field: every non-digit goes, the digits stay as typed, and
 * their number, clamped, is written at once. Typing "9999" into 0..500 writes
 * 9, 99, 500, 500 while the field shows 9, 99, 999, 9999.
 */
export function applyTypedText(raw: string, range: StepperRange): TypedInput {
  const text = raw.replace(/[^0-9]/g, "");
  if (text === "") return { text, write: null };
  return { text, write: clampToRange(Number(text), range) };
}

/** Leaving the field: an empty field writes the minimum, anything else was already written. */
export function valueOnLeave(text: string, range: StepperRange): number | null {
  return text.replace(/[^0-9]/g, "") === "" ? range.min : null;
}

/** The speed timer's display: minutes, ":", two-digit seconds (5 → 0:05, 599 → 9:59). */
export function formatMinutesSeconds(totalSeconds: number): string {
  const whole = Math.max(0, Math.floor(totalSeconds));
  const minutes = Math.floor(whole / 60);
  const seconds = whole % 60;
  return `${minutes}:${String(seconds).padStart(2, "0")}`;
}
