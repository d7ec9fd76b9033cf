// The level curve: level L takes 100 × L XP to pass, so it starts at a total of
// 50 × L × (L − 1) XP (0, 100, 300, 600, 1000, …).
import type { Stats } from "../types";

export interface LevelProgress {
  level: number;
  xpInCurrentLevel: number;
  xpNeededForNextLevel: number;
}

const XP_PER_LEVEL_STEP = 100;

/** The level reached with `total` XP and the progress within it. */
export function levelFromXp(total: number): LevelProgress {
  let level = 1;
  // A total that is not a finite number counts as none (and cannot loop forever).
  let rest = Number.isFinite(total) ? Math.max(0, total) : 0;
  while (rest >= XP_PER_LEVEL_STEP * level) {
    rest -= XP_PER_LEVEL_STEP * level;
    level++;
  }
  return { level, xpInCurrentLevel: rest, xpNeededForNextLevel: XP_PER_LEVEL_STEP * level };
}

/** New stats with `amount` XP added and the level and in-level XP that follow from the new total. */
export function addXp(stats: Stats, amount: number): Stats {
  const before = typeof stats.totalXp === "number" && Number.isFinite(stats.totalXp) ? stats.totalXp : 0;
  const totalXp = before + amount;
  const { level, xpInCurrentLevel } = levelFromXp(totalXp);
  return { ...stats, totalXp, level, xp: xpInCurrentLevel };
}

/** The tooltip of the deck streak badge. */
export const deckStreakTitle = (days: number): string => `${days} day deck streak`;
