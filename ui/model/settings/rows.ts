// The settings screen's sections and rows: labels, hints, ranges and choices,
// and the value each row shows when its key is missing.
import { DEFAULT_TIME } from "../clock-time";
import { DEFAULT_SETTINGS } from "../defaults";
import type { FlipStyle, Settings, StudyMode, Theme } from "../types";

/** The screen's title. */
export const SETTINGS_TITLE = "Settings";

/** The sections top to bottom, with the delay of each one's fade-in in ms. */
export const SETTINGS_SECTIONS = [
  { title: "Appearance", delayMs: 40 },
  { title: "Study", delayMs: 80 },
  { title: "Notifications & sound", delayMs: 160 },
  { title: "Data", delayMs: 200 },
  { title: "Help", delayMs: 240 },
] as const;

/** A row's label and hint. */
export interface RowText {
  label: string;
  /** "" for a row without a hint. */
  hint: string;
}

/** A stepper row's texts and range. */
export interface StepperRow extends RowText {
  min: number;
  max: number;
  step: number;
}

/** The texts of each row, in screen order. */
export const THEME_ROW: RowText = { label: "Theme", hint: "Switch between dark and light mode." };
export const REDUCE_MOTION_ROW: RowText = { label: "Reduce motion", hint: "Removes all animations and transitions across the app." };
export const SESSION_SIZE_ROW: StepperRow = { label: "Session size limit", hint: "The most cards one study session will include.", min: 1, max: 500, step: 5 };
export const NEW_CARDS_ROW: StepperRow = {
  label: "New cards per day",
  hint: "How many never-studied cards can be introduced each day, across all decks.",
  min: 0,
  max: 500,
  step: 5,
};
export const STUDY_MODE_ROW: RowText = { label: "Default study mode", hint: "" };
/** Shown as minutes and seconds (`formatMinutesSeconds`). */
export const SPEED_TIMER_ROW: StepperRow = { label: "Speed round timer", hint: "How many seconds per card in speed mode.", min: 1, max: 599, step: 1 };
export const SHUFFLE_ROW: RowText = { label: "Shuffle within session", hint: "Randomize card order rather than strict due-date order." };
export const AUTO_ADVANCE_ROW: RowText = { label: "Auto-advance", hint: "Automatically rate Good after 2 seconds when card is flipped." };
export const FLIP_STYLE_ROW: RowText = { label: "Card flip animation", hint: "Animation when revealing the answer face of a card." };
export const DAILY_REMINDER_ROW: RowText = { label: "Daily reminder", hint: "Remind you each day when cards are due." };
/** Shown only while the reminder is on. */
export const REMINDER_TIME_ROW: RowText = { label: "Reminder time", hint: "What time to send the daily notification." };
export const SOUND_EFFECTS_ROW: RowText = { label: "Sound effects", hint: "Subtle audio feedback on card flip and grade." };

/** The segmented choices of the default study mode. */
export const STUDY_MODE_OPTIONS: readonly { value: StudyMode; label: string }[] = [
  { value: "classic", label: "Classic" },
  { value: "type", label: "Type" },
  { value: "speed", label: "Speed" },
];

/** The segmented choices of the flip animation. */
export const FLIP_STYLE_OPTIONS: readonly { value: FlipStyle; label: string }[] = [
  { value: "vertical", label: "Vertical flip" },
  { value: "horizontal", label: "Horizontal flip" },
  { value: "bounce", label: "Bounce" },
];

/** The values the rows show: each stored value when it has the right kind, else its default. */
export interface SettingsShown {
  theme: Theme;
  reduceMotion: boolean;
  dailyGoal: number;
  newCardsPerDay: number;
  defaultStudyMode: StudyMode;
  speedRoundSpeed: number;
  shuffle: boolean;
  autoAdvance: boolean;
  flipStyle: FlipStyle;
  notifications: boolean;
  notificationTime: string;
  soundEffects: boolean;
}

const pick = <T>(value: unknown, allowed: readonly T[], fallback: T): T => (allowed.includes(value as T) ? (value as T) : fallback);
const flag = (value: unknown, fallback: boolean): boolean => (typeof value === "boolean" ? value : fallback);
const number = (value: unknown, fallback: number): number => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

/** The settings as the screen shows them, with defaults for missing or malformed keys ("08:00" for the reminder time). */
export function settingsShown(settings: Partial<Settings> | null | undefined): SettingsShown {
  const s: Partial<Record<keyof Settings, unknown>> = settings ?? {};
  const d = DEFAULT_SETTINGS;
  return {
    theme: pick(s.theme, ["dark", "light"] as const, d.theme),
    reduceMotion: flag(s.reduceMotion, d.reduceMotion),
    dailyGoal: number(s.dailyGoal, d.dailyGoal),
    newCardsPerDay: number(s.newCardsPerDay, d.newCardsPerDay),
    defaultStudyMode: pick(s.defaultStudyMode, STUDY_MODE_OPTIONS.map((o) => o.value), d.defaultStudyMode),
    speedRoundSpeed: number(s.speedRoundSpeed, d.speedRoundSpeed),
    shuffle: flag(s.shuffle, d.shuffle),
    autoAdvance: flag(s.autoAdvance, d.autoAdvance),
    flipStyle: pick(s.flipStyle, FLIP_STYLE_OPTIONS.map((o) => o.value), d.flipStyle),
    notifications: flag(s.notifications, d.notifications),
    notificationTime: typeof s.notificationTime === "string" && s.notificationTime.trim() !== "" ? s.notificationTime : DEFAULT_TIME,
    soundEffects: flag(s.soundEffects, d.soundEffects),
  };
}
