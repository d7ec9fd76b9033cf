// The statistics screen's four summary cells.
import { levelFromXp } from "../progress/level";
import type { AppData, StatsRange } from "../types";
import { masteredCards } from "./cards";
import { historyOf } from "./history";
import { rangeTotals } from "./range";
import type { StatCell } from "./stat-cell";

const whole = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/**
 * "Total reviews" (the only range-dependent cell; its hint, "N active days", is
 * drawn with a green upward arrow and is "" without active days), "Current
 * streak", "Level" and "Cards mastered".
 */
export function summaryCells(data: AppData, range: StatsRange, now: Date): StatCell[] {
  const { reviewed, activeDays } = rangeTotals(historyOf(data.stats), range, now);
  const level = levelFromXp(whole(data.stats?.totalXp));
  const { mastered, total } = masteredCards(data.decks);
  return [
    { id: "reviews", label: "Total reviews", value: String(reviewed), unit: "", hint: activeDays > 0 ? `${activeDays} active days` : "" },
    { id: "streak", label: "Current streak", value: String(whole(data.stats?.streak)), unit: "days", hint: `best: ${whole(data.stats?.longestStreak)}` },
    { id: "level", label: "Level", value: String(level.level), unit: "", hint: `${level.xpInCurrentLevel}/${level.xpNeededForNextLevel} XP` },
    { id: "mastered", label: "Cards mastered", value: String(mastered), unit: "", hint: `of ${total}` },
  ];
}
