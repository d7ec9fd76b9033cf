import { describe, expect, it } from "vitest";
import { chooseHour, chooseMinute, choosePeriod, formatTime12, parseTime, to24 } from "./time";

describe("time picker display", () => {
  it.each([
    ["08:00", "08:00 AM"],
    ["00:30", "12:30 AM"],
    ["12:05", "12:05 PM"],
    ["23:59", "11:59 PM"],
    ["13:00", "01:00 PM"],
    ["", "08:00 AM"],
    ["xx:15", "12:15 AM"],
  ])("%j shows as %s", (stored, shown) => {
    expect(formatTime12(stored)).toBe(shown);
  });

  it("reads unreadable parts as 0 and an empty value as 08:00", () => {
    expect(parseTime(undefined)).toEqual({ hours: 8, minutes: 0 });
    expect(parseTime("7:zz")).toEqual({ hours: 7, minutes: 0 });
  });
});

describe("time picker writes 24-hour values", () => {
  it("converts hour, minute and period choices", () => {
    expect(choosePeriod("00:30", "PM")).toBe("12:30");
    expect(choosePeriod("12:30", "AM")).toBe("00:30");
    expect(choosePeriod("09:15", "PM")).toBe("21:15");
    expect(chooseHour("21:15", 12)).toBe("12:15");
    expect(chooseHour("08:00", 12)).toBe("00:00");
    expect(chooseHour("14:45", 3)).toBe("15:45");
    expect(chooseMinute("14:45", 5)).toBe("14:05");
    expect(chooseMinute("00:00", 59)).toBe("00:59");
  });

  it("maps every 12-hour choice back to the same hour", () => {
    for (let hours = 0; hours < 24; hours++) {
      const h12 = hours % 12 === 0 ? 12 : hours % 12;
      expect(to24(h12, 7, hours < 12 ? "AM" : "PM")).toBe(`${String(hours).padStart(2, "0")}:07`);
    }
  });
});
