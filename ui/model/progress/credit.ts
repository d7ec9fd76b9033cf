// Crediting a finished session: total answers, the day's history entry, the
// daily streak, XP and level, and for each deck that contributed cards its
// accuracy history, deck streak and time of last study.
import { localDateKey, todayKey, yesterdayKey } from "../dates";
import type { AppData, DailyHistoryEntry, Deck, Stats, StudySession } from "../types";
import { addXp } from "./level";
import { sessionXp, tallyRatings } from "./session-xp";

/** How many session accuracies a deck keeps. */
export const ACCURACY_HISTORY_KEPT = 30;

const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/**
 * The entry for an older file's plain number of cards reviewed. Nothing is known
 * of how those answers went, so the day counts as reviews but adds nothing to
 * accuracy: no correct answers out of no graded ones.
 */
export function entryFromReviewCount(cardsReviewed: number): DailyHistoryEntry {
  return { cardsReviewed, xpGained: 0, correctCount: 0, totalCount: 0 };
}

/** A history entry as it stands, converting an older file's plain number of cards. */
export function historyEntry(value: unknown): DailyHistoryEntry {
  if (typeof value === "number") return entryFromReviewCount(value);
  const entry = (typeof value === "object" && value !== null ? value : {}) as Partial<DailyHistoryEntry>;
  return {
    ...entry,
    cardsReviewed: count(entry.cardsReviewed),
    xpGained: count(entry.xpGained),
    correctCount: count(entry.correctCount),
    totalCount: count(entry.totalCount),
  };
}

/**
 * The decks that contributed to the session, each once, in order of first
 * appearance: for every entry of the session list, the first deck in deck order
 * that holds a card with its id. Cards whose deck is gone credit nothing.
 */
export function creditedDeckIndexes(decks: readonly Deck[], session: Pick<StudySession, "cards">): number[] {
  const wanted = new Set(session.cards.map((card) => card.id));
  const holder = new Map<string, number>();
  decks.forEach((deck, index) => {
    for (const card of deck.cards) if (wanted.has(card.id) && !holder.has(card.id)) holder.set(card.id, index);
  });
  const order: number[] = [];
  for (const card of session.cards) {
    const index = holder.get(card.id);
    if (index !== undefined && !order.includes(index)) order.push(index);
  }
  return order;
}

/** The local day key of a deck's `lastStudied` (ms as a string), or null when unset or unreadable. */
function lastStudiedKey(lastStudied: string | null | undefined): string | null {
  if (lastStudied === null || lastStudied === undefined || lastStudied === "") return null;
  const ms = Number(lastStudied);
  return Number.isFinite(ms) ? localDateKey(new Date(ms)) : null;
}

function creditDeck(deck: Deck, accuracyPercent: number, now: Date, today: string, yesterday: string): Deck {
  const history = Array.isArray(deck.accuracyHistory) ? deck.accuracyHistory : [];
  const last = lastStudiedKey(deck.lastStudied);
  const streak = last === today ? count(deck.streak) : last === yesterday ? count(deck.streak) + 1 : 1;
  return {
    ...deck,
    accuracyHistory: [...history, accuracyPercent].slice(-ACCURACY_HISTORY_KEPT),
    streak,
    lastStudied: String(now.getTime()),
  };
}

function creditStats(stats: Stats, answers: number, correct: number, xp: number, today: string, yesterday: string): Stats {
  const history = { ...(typeof stats.dailyHistory === "object" && stats.dailyHistory !== null ? stats.dailyHistory : {}) };
  const entry = historyEntry(history[today]);
  history[today] = {
    ...entry,
    cardsReviewed: entry.cardsReviewed + answers,
    xpGained: entry.xpGained + xp,
    correctCount: entry.correctCount + correct,
    totalCount: entry.totalCount + answers,
  };

  const next: Stats = { ...stats, totalReviewed: count(stats.totalReviewed) + answers, dailyHistory: history };
  if (stats.lastStudyDate !== today) {
    next.streak = stats.lastStudyDate === yesterday ? count(stats.streak) + 1 : 1;
    next.lastStudyDate = today;
    next.longestStreak = Math.max(count(stats.longestStreak), next.streak);
  }
  return addXp(next, xp);
}

/**
 * The document after crediting a finished session at `now`. Returns new stats
 * and a new deck list in which only the credited decks are new records; the
 * document passed in is not changed.
 */
export function creditSession(data: AppData, session: StudySession, now: Date): AppData {
  const today = todayKey(now);
  const yesterday = yesterdayKey(now);
  const { answers, correct, accuracy } = tallyRatings(session.ratings);
  const xp = sessionXp(answers, correct, count(session.uniqueCount));

  const decks = data.decks.slice();
  const accuracyPercent = Math.round(accuracy * 100);
  for (const index of creditedDeckIndexes(data.decks, session)) {
    decks[index] = creditDeck(data.decks[index]!, accuracyPercent, now, today, yesterday);
  }
  return { ...data, stats: creditStats(data.stats, answers, correct, xp, today, yesterday), decks };
}
