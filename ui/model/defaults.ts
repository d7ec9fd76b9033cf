// Defaults of a fresh document, and the icon and colour choices of decks.
import type { AppData, Settings, Stats } from "./types";

export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  dailyGoal: 200,
  newCardsPerDay: 20,
  defaultStudyMode: "classic",
  speedRoundSpeed: 5,
  shuffle: false,
  autoAdvance: false,
  flipStyle: "vertical",
  theme: "dark",
  reduceMotion: false,
  soundEffects: true,
  notifications: false,
  notificationTime: "08:00",
  hasCompletedOnboarding: false,
});

export const DEFAULT_STATS: Readonly<Stats> = Object.freeze({
  xp: 0,
  level: 1,
  totalXp: 0,
  streak: 0,
  longestStreak: 0,
  totalReviewed: 0,
  dailyHistory: Object.freeze({}) as Stats["dailyHistory"],
  lastStudyDate: null,
});

/** A fresh copy of the default settings. */
export function defaultSettings(): Settings {
  return { ...DEFAULT_SETTINGS };
}

/** A fresh copy of the default stats, with its own empty history. */
export function defaultStats(): Stats {
  return { ...DEFAULT_STATS, dailyHistory: {} };
}

/** A fresh document; nothing in it is shared with another document. */
export function freshAppData(): AppData {
  return { decks: [], settings: defaultSettings(), stats: defaultStats() };
}

/** The deck icons in picker order; the first is the default. */
export const DECK_ICONS = [
  "brain", "heart", "pill", "molecule", "nerves", "bug", "cell", "flask",
  "book", "star", "zap", "rocket", "trophy", "microscope", "globe", "music",
  "calculator", "palette", "dumbbell", "laptop", "graduation", "atom", "mappin", "camera",
  "compass", "clock", "code", "target", "flag", "timer", "anchor", "sparkles",
] as const;
export type DeckIconName = (typeof DECK_ICONS)[number];
export const DEFAULT_DECK_ICON: DeckIconName = "brain";

/** The icon tints in picker order; the first is the default. */
export const ICON_COLOURS = [
  "#ffffff", "#d4d4d4", "#a3a3a3", "#737373", "#f72585", "#ff6b6b", "#ef4444",
  "#fb923c", "#f59e0b", "#facc15", "#a3e635", "#00e87a", "#2dd4bf", "#14b8a6",
  "#38bdf8", "#3b82f6", "#6366f1", "#7c5cfc", "#a855f7", "#e879f9",
] as const;
export const DEFAULT_ICON_COLOUR = "#ffffff";

/** The display colour every new deck gets. */
export const DEFAULT_DECK_COLOUR = "#f0f0f0";
