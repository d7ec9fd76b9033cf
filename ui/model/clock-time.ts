// A time of day as settings store it: 24-hour "HH:MM" in local time.

/** Hours 0..23 and minutes 0..59. */
export interface Time24 {
  hours: number;
  minutes: number;
}

/** The time read when none is stored. */
export const DEFAULT_TIME = "08:00";

function readPart(part: string | undefined, max: number): number {
  const n = Number.parseInt(part ?? "", 10);
  if (!Number.isFinite(n) || n < 0) return 0;
  return Math.min(n, max);
}

/** Reads "HH:MM"; an empty value is 08:00 and unreadable parts count as 0. */
export function parseTime(value: string | null | undefined): Time24 {
  const text = typeof value === "string" && value.trim() !== "" ? value : DEFAULT_TIME;
  const [h, m] = text.split(":");
  return { hours: readPart(h, 23), minutes: readPart(m, 59) };
}

const pad2 = (n: number) => String(n).padStart(2, "0");

/** Writes "HH:MM". */
export function formatTime24({ hours, minutes }: Time24): string {
  return `${pad2(hours)}:${pad2(minutes)}`;
}
