// The persisted document (the data file) and the records the store holds.
// Records are plain JSON-shaped objects; members the program does not name
// are kept on the objects at run time and written back unchanged.

/** A calendar day in local time, "YYYY-MM-DD". */
export type DateKey = string;

export type CardType = "basic" | "reverse" | "cloze" | "mc" | "tf" | "code" | "image";
export type StudyMode = "classic" | "type" | "speed";
export type FlipStyle = "vertical" | "horizontal" | "bounce";
export type Theme = "dark" | "light";
export type DecksView = "list" | "grid";
export type StatsRange = "7d" | "30d" | "1y" | "all";
export type McLetter = "A" | "B" | "C" | "D";

export interface Card {
  id: string;
  /** Absent reads as "basic". */
  type?: CardType;
  front: string;
  back: string;
  tags: string[];
  flagged?: boolean;
  /** ISO timestamp. */
  createdAt: string;
  /** Due day; null, absent or "" means due now. */
  due?: DateKey | null;
  /** Epoch milliseconds the last review scheduled (informational). */
  dueDate?: number;
  interval: number;
  ease: number;
  reps: number;
  correctCount: number;
  /** Answer qualities of the last 20 reviews, oldest first. */
  ratings: number[];
  stability?: number | null;
  fsrsDifficulty?: number | null;
  lastReview?: DateKey;
  introducedOn?: DateKey;

  // Members of particular card types.
  /** cloze */
  text?: string;
  /** mc */
  question?: string;
  options?: string[];
  correctAnswer?: McLetter;
  /** Older mc cards: index 0..3 of the right option. */
  correct?: number;
  /** tf */
  statement?: string;
  /** tf: true when the statement is true; very old mc cards: the option index. */
  answer?: boolean | number;
  /** code */
  language?: string;
  /** image: both hold the same data URL. */
  imageData?: string;
  imageUrl?: string;
}

export interface Deck {
  id: string;
  name: string;
  /** An icon name, or an older deck's literal emoji text. */
  emoji: string;
  iconColor?: string;
  colour: string;
  subject?: string;
  description?: string;
  cards: Card[];
  /** ISO timestamp. */
  createdAt: string;
  /** Epoch milliseconds as a string of digits, or null. */
  lastStudied?: string | null;
  streak: number;
  /** Session accuracies in percent, oldest first, at most 30. */
  accuracyHistory?: number[];
}

export interface Settings {
  dailyGoal: number;
  newCardsPerDay: number;
  defaultStudyMode: StudyMode;
  speedRoundSpeed: number;
  shuffle: boolean;
  autoAdvance: boolean;
  flipStyle: FlipStyle;
  theme: Theme;
  reduceMotion: boolean;
  soundEffects: boolean;
  notifications: boolean;
  /** "HH:MM", 24-hour local time. */
  notificationTime: string;
  hasCompletedOnboarding: boolean;
  /** Absent reads as "list". */
  decksView?: DecksView;
  /** Absent reads as "30d". */
  statsRange?: StatsRange;
}

export interface DailyHistoryEntry {
  cardsReviewed: number;
  xpGained: number;
  correctCount: number;
  totalCount: number;
}

export interface Stats {
  xp: number;
  level: number;
  totalXp: number;
  streak: number;
  longestStreak: number;
  totalReviewed: number;
  dailyHistory: Record<DateKey, DailyHistoryEntry>;
  lastStudyDate: DateKey | null;
}

export interface AppData {
  decks: Deck[];
  settings: Settings;
  stats: Stats;
}

/** The study session record, held in the store and kept under "kivora-session-resume". */
export interface StudySession {
  /** A deck id, or "mixed" for all decks. */
  deckId: string;
  mode: StudyMode;
  /** Independent copies of the queued cards, growing by re-queued copies. */
  cards: Card[];
  currentIndex: number;
  completed: number;
  ratings: number[];
  /** Epoch milliseconds. */
  startTime: number;
  goalCount: number;
  uniqueCount: number;
  earnedXp: number;
  deckColour: string;
  activeMs?: number;
  lastActiveAt?: number;
  /** Set when finished: 0..1. */
  accuracy?: number;
  totalRated?: number;
  elapsedMs?: number;
}

/** The signed-in account as the store keeps it. */
export interface AccountUser {
  id: string;
  email?: string;
  user_metadata: Record<string, unknown>;
}

export interface Toast {
  /** Epoch milliseconds at which it was shown. */
  id: number;
  msg: string;
}

export type ScreenId =
  | "screen-splash"
  | "screen-auth"
  | "screen-home"
  | "screen-decks"
  | "screen-deck"
  | "screen-stats"
  | "screen-study"
  | "screen-complete"
  | "screen-settings"
  | "screen-import"
  | "screen-profile"
  | "screen-create"
  | "screen-recovery";
