// Pure conversions of the time picker: stored values are 24-hour "HH:MM",
// the picker shows and chooses in 12-hour form.

import { DEFAULT_TIME, formatTime24, parseTime, type Time24 } from "../../model/clock-time";

export { DEFAULT_TIME, formatTime24, parseTime, type Time24 };

export type Period = "AM" | "PM";

const pad2 = (n: number) => String(n).padStart(2, "0");

/** The hour shown on a 12-hour clock: 1..12, with 12 for 0 and 12. */
export function hour12Of(hours: number): number {
  return hours % 12 === 0 ? 12 : hours % 12;
}

export function periodOf(hours: number): Period {
  return hours < 12 ? "AM" : "PM";
}

/** The closed picker's label, e.g. "08:00 AM", "12:30 AM" for 00:30. */
export function formatTime12(value: string | null | undefined): string {
  const t = parseTime(value);
  return `${pad2(hour12Of(t.hours))}:${pad2(t.minutes)} ${periodOf(t.hours)}`;
}

/** The 24-hour value for a 12-hour hour, minutes and period. */
export function to24(hour12: number, minutes: number, period: Period): string {
  return formatTime24({ hours: (hour12 % 12) + (period === "PM" ? 12 : 0), minutes });
}

/** The value written when one list of the open picker is chosen. */
export function chooseHour(value: string | null | undefined, hour12: number): string {
  const t = parseTime(value);
  return to24(hour12, t.minutes, periodOf(t.hours));
}

export function chooseMinute(value: string | null | undefined, minutes: number): string {
  const t = parseTime(value);
  return to24(hour12Of(t.hours), minutes, periodOf(t.hours));
}

export function choosePeriod(value: string | null | undefined, period: Period): string {
  const t = parseTime(value);
  return to24(hour12Of(t.hours), t.minutes, period);
}

export const HOURS_12 = Array.from({ length: 12 }, (_, i) => i + 1);
export const MINUTES = Array.from({ length: 60 }, (_, i) => i);
export const PERIODS: Period[] = ["AM", "PM"];
