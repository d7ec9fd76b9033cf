// The dashboard's four stat cells: today's reviews and accuracy, the streak and
// the cards mastered.
import { todayKey } from "../dates";
import type { AppData } from "../types";
import { masteredCards } from "./cards";
import { dayAnswers, dayCount, historyOf } from "./history";
import type { StatCell } from "./stat-cell";

/** The four dashboard cells and the state of the streak's flame. */
export interface DashboardCells {
  /** "Reviewed today", "Accuracy", "Streak", "Cards mastered". */
  cells: StatCell[];
  /** The streak's flame pulses while the streak is above 0, and is grey and faded at 0. */
  flameLit: boolean;
}

const whole = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** Today's figures from today's history entry, the streak and the mastered cards. */
export function dashboardStatCells(data: AppData, now: Date): DashboardCells {
  const entry = historyOf(data.stats)[todayKey(now)];
  const reviewed = dayCount(entry);
  const { correct, total } = dayAnswers(entry);
  const streak = whole(data.stats?.streak);
  const { mastered, total: cardCount } = masteredCards(data.decks);
  return {
    cells: [
      { id: "reviewed", label: "Reviewed today", value: String(reviewed), unit: "", hint: reviewed > 0 ? "cards" : "none yet" },
      total > 0
        ? { id: "accuracy", label: "Accuracy", value: String(Math.round((correct / total) * 100)), unit: "%", hint: "today" }
        : { id: "accuracy", label: "Accuracy", value: "-", unit: "", hint: "today" },
      { id: "streak", label: "Streak", value: String(streak), unit: "days", hint: `best: ${whole(data.stats?.longestStreak)}d` },
      { id: "mastered", label: "Cards mastered", value: String(mastered), unit: "", hint: `of ${cardCount}` },
    ],
    flameLit: streak > 0,
  };
}
