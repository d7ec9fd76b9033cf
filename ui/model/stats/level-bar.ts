// The dashboard's level bar.
import { levelFromXp } from "../progress/level";

/** The level bar's texts and fill. */
export interface LevelBar {
  /** "Level 3". */
  title: string;
  level: number;
  /** Whole percent of the level done, also the bar's fill. */
  percent: number;
  /** "35%". */
  percentText: string;
  /** The pill: "70/200 XP". */
  xpText: string;
}

/** The level reached with `totalXp` (0 when missing) and the share of it done. */
export function levelBar(totalXp: unknown): LevelBar {
  const total = typeof totalXp === "number" && Number.isFinite(totalXp) ? totalXp : 0;
  const { level, xpInCurrentLevel, xpNeededForNextLevel } = levelFromXp(total);
  const percent = Math.round((xpInCurrentLevel / xpNeededForNextLevel) * 100);
  return {
    title: `Level ${level}`,
    level,
    percent,
    percentText: `${percent}%`,
    xpText: `${xpInCurrentLevel}/${xpNeededForNextLevel} XP`,
  };
}
