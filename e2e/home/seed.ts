// A document with weeks of history, decks studied at different times and cards
// due on different days, all placed relative to the moment the suite runs, and
// the figures the dashboard and the statistics should show for it, worked out
// here from the seed itself.
import { randomUUID } from "node:crypto";

const HOUR = 3_600_000;

/** The local date `offset` calendar days from today, at noon (no daylight-saving edge). */
export function dayAt(offset: number, now = new Date()): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset, 12);
}

export function keyOf(date: Date): string {
  return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")}`;
}

export const dayKey = (offset: number): string => keyOf(dayAt(offset));

/** One history day: reviews and graded answers, or an older file's plain number (reviews only). */
export interface SeedDay {
  offset: number;
  reviewed: number;
  correct: number;
  total: number;
  numeric?: boolean;
}

export const HISTORY: SeedDay[] = [
  { offset: 0, reviewed: 12, correct: 9, total: 12 },
  { offset: -1, reviewed: 20, correct: 15, total: 20 },
  { offset: -3, reviewed: 8, correct: 8, total: 8 },
  // The oldest day of "7 days" and the first day outside it.
  { offset: -6, reviewed: 5, correct: 2, total: 5 },
  { offset: -7, reviewed: 30, correct: 20, total: 30 },
  { offset: -15, reviewed: 71, correct: 60, total: 71 },
  { offset: -29, reviewed: 4, correct: 1, total: 4 },
  { offset: -30, reviewed: 10, correct: 0, total: 0, numeric: true },
  { offset: -45, reviewed: 500, correct: 400, total: 500 },
  { offset: -200, reviewed: 40, correct: 30, total: 40 },
  { offset: -400, reviewed: 6, correct: 6, total: 6 },
];

/** Keys no range ending today may count: a day still to come and a key that names no day. */
export const STRAY_HISTORY = { [dayKey(400)]: { cardsReviewed: 99, xpGained: 0, correctCount: 99, totalCount: 99 }, "someday": 1000 };

export interface SeedCard {
  id: string;
  reps: number;
  /** Days from today, or null for a card with no due day (due now). */
  dueIn: number | null;
  ratings: number[];
  introducedToday?: boolean;
}

export interface SeedDeck {
  name: string;
  emoji: string;
  iconColor: string;
  streak: number;
  /** Hours since the last session, or a value that is no time at all. */
  studiedHoursAgo: number | "abc" | null;
  accuracyHistory?: number[];
  cards: SeedCard[];
}

function cards(count: number, fields: Omit<SeedCard, "id">): SeedCard[] {
  return Array.from({ length: count }, () => ({ id: randomUUID(), ...fields }));
}

export const DECKS: SeedDeck[] = [
  {
    name: "Biology",
    emoji: "brain",
    iconColor: "#38bdf8",
    streak: 3,
    studiedHoursAgo: 20,
    accuracyHistory: [100, 50],
    cards: [
      ...cards(2, { reps: 5, dueIn: -2, ratings: [4, 5, 4, 4, 5] }),
      ...cards(2, { reps: 2, dueIn: 0, ratings: [1, 4] }),
      ...cards(3, { reps: 0, dueIn: null, ratings: [] }),
      ...cards(1, { reps: 1, dueIn: 1, ratings: [3], introducedToday: true }),
    ],
  },
  {
    name: "Spanish",
    emoji: "globe",
    iconColor: "#f472b6",
    streak: 2,
    studiedHoursAgo: 2,
    accuracyHistory: [60, 70, 80, 90, 100, 100],
    cards: [
      ...cards(6, { reps: 6, dueIn: -1, ratings: [5, 5, 4, 2, 1, 0] }),
      ...cards(2, { reps: 0, dueIn: null, ratings: [] }),
      ...cards(2, { reps: 3, dueIn: 3, ratings: [4, 4, 4] }),
    ],
  },
  {
    // Last studied weeks ago: the loader ends its streak.
    name: "History of the Ancient Mediterranean World",
    emoji: "book",
    iconColor: "#fbbf24",
    streak: 5,
    studiedHoursAgo: 40 * 24,
    accuracyHistory: [90],
    cards: [
      ...cards(3, { reps: 3, dueIn: -10, ratings: [2, 2, 3] }),
      ...cards(1, { reps: 2, dueIn: 6, ratings: [4, 1] }),
      ...cards(1, { reps: 4, dueIn: 7, ratings: [5] }),
    ],
  },
  {
    name: "Chemistry",
    emoji: "flask",
    iconColor: "#a78bfa",
    streak: 0,
    studiedHoursAgo: 10 * 24,
    accuracyHistory: [75, 76],
    cards: [...cards(3, { reps: 2, dueIn: -5, ratings: [1, 1, 4] }), ...cards(2, { reps: 0, dueIn: null, ratings: [] })],
  },
  {
    name: "Physics",
    emoji: "atom",
    iconColor: "#34d399",
    streak: 0,
    studiedHoursAgo: "abc",
    accuracyHistory: [95],
    cards: [...cards(2, { reps: 7, dueIn: 0, ratings: [5, 5] }), ...cards(1, { reps: 0, dueIn: null, ratings: [] })],
  },
  {
    name: "Art",
    emoji: "palette",
    iconColor: "#fb923c",
    streak: 0,
    studiedHoursAgo: null,
    cards: cards(1, { reps: 0, dueIn: null, ratings: [] }),
  },
  {
    name: "Geography",
    emoji: "compass",
    iconColor: "#22d3ee",
    streak: 1,
    studiedHoursAgo: 30,
    accuracyHistory: [40, 60],
    cards: [...cards(2, { reps: 3, dueIn: 2, ratings: [4, 2, 4] }), ...cards(1, { reps: 5, dueIn: 4, ratings: [5, 5, 5, 4, 4] })],
  },
];

export const STATS = { totalXp: 370, streak: 4, longestStreak: 9 };
export const SETTINGS = { dailyGoal: 20, newCardsPerDay: 5 };

/** The data file for `now`; `lastStudied` and due days are placed relative to it. */
export function seedDocument(now: number, overrides: { decks?: SeedDeck[]; settings?: Record<string, unknown>; history?: SeedDay[] } = {}) {
  const history: Record<string, unknown> = { ...STRAY_HISTORY };
  for (const day of overrides.history ?? HISTORY) {
    history[dayKey(day.offset)] = day.numeric
      ? day.reviewed
      : { cardsReviewed: day.reviewed, xpGained: day.reviewed * 10, correctCount: day.correct, totalCount: day.total };
  }
  const decks = (overrides.decks ?? DECKS).map((deck, d) => ({
    id: `00000000-0000-4000-8000-${String(d + 1).padStart(12, "0")}`,
    name: deck.name,
    emoji: deck.emoji,
    iconColor: deck.iconColor,
    colour: "#f0f0f0",
    createdAt: "2024-01-01T09:00:00.000Z",
    streak: deck.streak,
    lastStudied: deck.studiedHoursAgo === null ? null : deck.studiedHoursAgo === "abc" ? "abc" : String(now - deck.studiedHoursAgo * HOUR),
    ...(deck.accuracyHistory ? { accuracyHistory: deck.accuracyHistory } : {}),
    cards: deck.cards.map((card, c) => ({
      id: card.id,
      type: "basic",
      front: `${deck.name} question ${c + 1}`,
      back: `${deck.name} answer ${c + 1}`,
      tags: [],
      createdAt: "2024-01-01T09:00:00.000Z",
      due: card.dueIn === null ? null : dayKey(card.dueIn),
      interval: 3,
      reps: card.reps,
      correctCount: card.ratings.filter((q) => q >= 2).length,
      ratings: card.ratings,
      ...(card.reps > 0 ? { stability: 4, fsrsDifficulty: 5, lastReview: dayKey(-2) } : {}),
      ...(card.introducedToday ? { introducedOn: dayKey(0), lastReview: dayKey(0) } : {}),
    })),
  }));
  return {
    decks,
    settings: { theme: "dark", hasCompletedOnboarding: true, soundEffects: false, ...SETTINGS, ...overrides.settings },
    stats: { ...STATS, xp: 70, level: 3, totalReviewed: 700, lastStudyDate: dayKey(0), dailyHistory: history },
  };
}
