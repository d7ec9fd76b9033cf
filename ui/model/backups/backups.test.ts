import { describe, expect, it } from "vitest";
import { formatBackupCounts, formatBackupSize, formatBackupTime, newestRestorable, readBackupList } from "./index";

describe("backup list", () => {
  it("keeps well-formed records, newest first, and marks damaged copies", () => {
    const list = readBackupList([
      { name: "a", time: "2026-12-14T10:00:00.000Z", size: 10, decks: 1, cards: 2 },
      { name: "b", time: "2026-12-15T10:00:00.000Z", size: 12, decks: null, cards: null },
      { name: "c", time: "not a time", size: 1, decks: 1, cards: 1 },
      { name: 5, time: "2026-12-15T10:00:00.000Z", size: 1, decks: 1, cards: 1 },
      { name: "d", time: "2026-12-13T10:00:00.000Z", size: -1, decks: 1, cards: 1 },
      null,
      { name: "e", time: "2026-12-12T10:00:00.000Z", size: 7, decks: 2, cards: "3" },
    ]);
    expect(list.map((r) => [r.name, r.decks])).toEqual([
      ["b", null],
      ["a", 1],
      ["e", null],
    ]);
    expect(newestRestorable(list)?.name).toBe("a");
    expect(readBackupList({ error: "x" })).toEqual([]);
  });

  it("shows times in local days, counts and sizes", () => {
    const now = new Date(2026, 11, 15, 9, 30);
    expect(formatBackupTime(new Date(2026, 11, 15, 0, 5).toISOString(), now)).toBe("Today, 00:05");
    expect(formatBackupTime(new Date(2026, 11, 14, 23, 59).toISOString(), now)).toBe("Yesterday, 23:59");
    expect(formatBackupTime(new Date(2026, 11, 3, 18, 40).toISOString(), now)).toBe("3 Dec 2026, 18:40");
    expect(formatBackupTime(new Date(2027, 0, 1, 8, 0).toISOString(), new Date(2027, 0, 2, 8))).toBe("Yesterday, 08:00");
    expect(formatBackupCounts({ name: "", time: "", size: 0, decks: 1, cards: 1 })).toBe("1 deck · 1 card");
    expect(formatBackupCounts({ name: "", time: "", size: 0, decks: 0, cards: 120 })).toBe("0 decks · 120 cards");
    expect(formatBackupCounts({ name: "", time: "", size: 0, decks: null, cards: null })).toBe("Cannot be read");
    expect([820, 14_000, 2_400_000, 23_000_000].map(formatBackupSize)).toEqual(["820 B", "14 KB", "2.3 MB", "22 MB"]);
  });
});
