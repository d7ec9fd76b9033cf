// Streaks and history keys follow the local calendar, not the UTC date. These
// cases mean most when run under zones far from UTC (TZ=Pacific/Auckland,
// TZ=America/Los_Angeles), where 23:30 and 00:30 local fall on another UTC day.
import { describe, expect, it } from "vitest";
import { freshAppData } from "./defaults";
import { resetStaleStreaks } from "./upgrades";
import { localDateKey } from "./dates";
import type { AppData, Deck } from "./types";

function documentWith(lastStudyDate: string, lastStudied: Date): AppData {
  const data = freshAppData();
  data.stats.streak = 6;
  data.stats.lastStudyDate = lastStudyDate;
  data.decks.push({ id: "d", name: "D", emoji: "brain", colour: "#f0f0f0", cards: [], createdAt: "", streak: 2, lastStudied: String(lastStudied.getTime()) } as Deck);
  return data;
}

describe("local calendar days", () => {
  it("keys 23:30 on 31 December as that day wherever the UTC date already moved on", () => {
    const lateNight = new Date(2025, 11, 31, 23, 30);
    expect(localDateKey(lateNight)).toBe("2025-12-31");
    expect(localDateKey(new Date(2026, 0, 1, 0, 30))).toBe("2026-01-01");
  });

  it.each([
    // now, last study day, last deck session, streaks kept?
    { now: new Date(2025, 11, 31, 23, 30), day: "2025-12-30", deck: new Date(2025, 11, 30, 0, 15), kept: true },
    { now: new Date(2025, 11, 31, 23, 30), day: "2025-12-29", deck: new Date(2025, 11, 29, 23, 59), kept: false },
    { now: new Date(2026, 0, 1, 0, 30), day: "2025-12-31", deck: new Date(2025, 11, 31, 0, 1), kept: true },
    { now: new Date(2026, 0, 1, 0, 30), day: "2025-12-30", deck: new Date(2025, 11, 30, 23, 59), kept: false },
  ])("at $now a study day $day keeps the streaks: $kept", ({ now, day, deck, kept }) => {
    const data = documentWith(day, deck);
    resetStaleStreaks(data, now);
    expect(data.stats.streak).toBe(kept ? 6 : 0);
    expect(data.decks[0].streak).toBe(kept ? 2 : 0);
  });
});
