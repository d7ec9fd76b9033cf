// Date-sensitive: the test script also runs this file under TZ=Pacific/Auckland
// and TZ=America/Los_Angeles.
import { describe, expect, it } from "vitest";
import { DAY_MS, localDateKey, todayKey, yesterdayKey } from "./dates";

describe("local date keys", () => {
  it("uses the local calendar day, zero-padded", () => {
    expect(localDateKey(new Date(2024, 0, 5, 0, 0))).toBe("2024-01-05");
    expect(localDateKey(new Date(2024, 11, 31, 23, 30))).toBe("2024-12-31");
    expect(localDateKey(new Date(2024, 8, 9, 23, 59, 59, 999))).toBe("2024-09-09");
    expect(todayKey(new Date(2023, 1, 28, 8))).toBe("2023-02-28");
  });

  it("keeps the local day where the UTC date already differs", () => {
    const lateEvening = new Date(2024, 11, 31, 23, 30);
    const early = new Date(2025, 0, 1, 0, 30);
    expect(localDateKey(lateEvening)).toBe("2024-12-31");
    expect(localDateKey(early)).toBe("2025-01-01");
    // At least one of the two lies on another UTC date wherever the zone is not UTC.
    if (lateEvening.getTimezoneOffset() !== 0) {
      const utcKeys = [lateEvening, early].map((d) => d.toISOString().slice(0, 10));
      expect(utcKeys).not.toEqual(["2024-12-31", "2025-01-01"]);
    }
  });

  it.each([
    [new Date(2024, 2, 1, 0, 10), "2024-02-29"],
    [new Date(2025, 0, 1, 23, 50), "2024-12-31"],
    [new Date(2024, 4, 10, 12), "2024-05-09"],
  ])("yesterday of %s is %s", (now, key) => {
    expect(yesterdayKey(now)).toBe(key);
  });

  it("gives the previous calendar day at every hour around the daylight-saving changes", () => {
    // March, April, September, October and November hold both changes in either hemisphere.
    const wrong: string[] = [];
    for (const month of [2, 3, 8, 9, 10]) {
      for (let day = 1; day <= 31; day++) {
        for (let minutes = 0; minutes < 24 * 60; minutes += 20) {
          const now = new Date(2024, month, day, 0, minutes);
          const previous = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1, 12);
          if (yesterdayKey(now) !== localDateKey(previous) || yesterdayKey(now) >= todayKey(now)) wrong.push(now.toString());
        }
      }
    }
    expect(wrong).toEqual([]);
  });

  it("orders keys by date as plain strings", () => {
    const keys = [0, 1, 9, 10, 31, 365].map((d) => localDateKey(new Date(new Date(2024, 0, 1, 12).getTime() + d * DAY_MS)));
    expect([...keys].sort()).toEqual(keys);
  });
});
