// Date-sensitive: the test script also runs this folder under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles, so instants are written in local time.
import { describe, expect, it } from "vitest";
import { calendarDaysBetween } from "../dates";
import { nextReminderAt, reminderDelay } from "./next-occurrence";

const ZONE = Intl.DateTimeFormat().resolvedOptions().timeZone;
const HOUR = 3_600_000;

describe("next reminder", () => {
  it.each([
    ["08:00", new Date(2024, 4, 10, 7, 59, 30), 30_000],
    ["08:00", new Date(2024, 4, 10, 8, 0, 0, 0), 24 * HOUR],
    ["08:00", new Date(2024, 4, 10, 8, 0, 0, 1), 24 * HOUR - 1],
    ["21:30", new Date(2024, 4, 10, 12), 9.5 * HOUR],
    ["00:00", new Date(2024, 4, 10, 23, 59), 60_000],
    ["", new Date(2024, 4, 10, 7), HOUR],
    ["xx:15", new Date(2024, 4, 10, 0, 10), 5 * 60_000],
  ])("%j at %s fires %s ms later", (time, now, delay) => {
    expect(reminderDelay(time, now)).toBe(delay);
  });

  it("passes over a date on which a reminder already fired", () => {
    const now = new Date(2024, 4, 10, 12);
    expect(nextReminderAt("21:30", now, "2024-05-10")).toEqual(new Date(2024, 4, 11, 21, 30));
    expect(nextReminderAt("21:30", now, "2024-05-09")).toEqual(new Date(2024, 4, 10, 21, 30));
    expect(nextReminderAt("08:00", now, "2024-05-11")).toEqual(new Date(2024, 4, 12, 8));
  });

  it("lands on the chosen time of today or the next calendar day at every hour around the clock changes", () => {
    const wrong: string[] = [];
    for (const month of [2, 3, 8, 9, 10]) {
      for (let day = 1; day <= 31; day++) {
        for (let minutes = 0; minutes < 24 * 60; minutes += 30) {
          const now = new Date(2024, month, day, 0, minutes);
          const next = nextReminderAt("08:00", now);
          const todayAtEight = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 8);
          const days = calendarDaysBetween(now, next);
          if (days !== (todayAtEight > now ? 0 : 1) || next.getHours() !== 8 || next.getMinutes() !== 0) wrong.push(now.toString());
        }
      }
    }
    expect(wrong).toEqual([]);
  });

  it.runIf(ZONE === "America/Los_Angeles")("is 23 hours away across the spring change and 25 across the autumn one", () => {
    expect(reminderDelay("08:00", new Date(2024, 2, 9, 8))).toBe(23 * HOUR);
    expect(reminderDelay("08:00", new Date(2024, 10, 2, 8))).toBe(25 * HOUR);
    // 02:30 does not exist on 10 March: the reminder comes at 03:30 that day, once.
    expect(nextReminderAt("02:30", new Date(2024, 2, 10, 1))).toEqual(new Date(2024, 2, 10, 3, 30));
  });

  it.runIf(ZONE === "Pacific/Auckland")("is 25 hours away across the April change and 23 across the September one", () => {
    expect(reminderDelay("08:00", new Date(2024, 3, 6, 8))).toBe(25 * HOUR);
    expect(reminderDelay("08:00", new Date(2024, 8, 28, 8))).toBe(23 * HOUR);
  });
});
