// When the daily reminder is next due: the chosen local time today if it is
// still ahead, else on the next calendar day, and never twice on one date.
import { parseTime } from "../clock-time";
import { localDateKey } from "../dates";

/**
 * The next instant of `time` ("HH:MM", "08:00" when empty) after `now`. Days are
 * stepped on the calendar, so a 23- or 25-hour day still lands on the chosen
 * time; a time the clocks skip that day comes an hour later. A day on which a
 * reminder already fired (`firedOn`, a local date key) is passed over.
 */
export function nextReminderAt(time: string | null | undefined, now: Date, firedOn: string | null = null): Date {
  const { hours, minutes } = parseTime(time);
  const onDay = (offset: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, hours, minutes, 0, 0);
  let offset = 0;
  let next = onDay(offset);
  while (next.getTime() <= now.getTime() || localDateKey(next) === firedOn) next = onDay(++offset);
  return next;
}

/** Milliseconds from `now` to the next reminder. */
export function reminderDelay(time: string | null | undefined, now: Date, firedOn: string | null = null): number {
  return nextReminderAt(time, now, firedOn).getTime() - now.getTime();
}
