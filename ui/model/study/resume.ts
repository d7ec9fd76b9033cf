// The two local-storage records of an unfinished session: the session itself,
// to resume it, and the seconds left on the speed card that was on screen.
import type { Card, Deck, StudySession } from "../types";
import { effectiveMode } from "./modes";
import { MIXED, sessionDeckColour } from "./session";

type JsonObject = Record<string, unknown>;

const isObject = (value: unknown): value is JsonObject => typeof value === "object" && value !== null && !Array.isArray(value);
const isCount = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0;
const isInstant = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value >= 0;
const isCardRecord = (value: unknown): value is Card => isObject(value) && typeof value.id === "string";

function parseJson(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

/**
 * The session a resume record holds, or null when it cannot be resumed: not an
 * object, a deck id that is neither "mixed" nor an existing deck, no cards, a
 * position outside the list, or none of its cards left in any deck. Missing
 * counters and times are filled in; the mode is read through `effectiveMode`.
 */
export function parseResumeRecord(text: string | null, decks: readonly Deck[]): StudySession | null {
  const record = parseJson(text);
  if (!isObject(record)) return null;

  const { deckId, cards, currentIndex } = record;
  if (typeof deckId !== "string") return null;
  const deck = deckId === MIXED ? undefined : decks.find((candidate) => candidate.id === deckId);
  if (deckId !== MIXED && !deck) return null;
  if (!Array.isArray(cards) || cards.length === 0 || !cards.every(isCardRecord)) return null;
  if (!Number.isInteger(currentIndex) || (currentIndex as number) < 0 || (currentIndex as number) >= cards.length) return null;
  const stored = new Set<string>();
  for (const each of decks) for (const card of each.cards) stored.add(card.id);
  if (!cards.some((card) => stored.has(card.id))) return null;

  const ratings = Array.isArray(record.ratings) && record.ratings.every((q) => typeof q === "number" && Number.isFinite(q)) ? (record.ratings as number[]) : [];
  const distinct = new Set(cards.map((card) => card.id)).size;
  const lastActiveAt = isInstant(record.lastActiveAt) ? record.lastActiveAt : undefined;
  const session: StudySession = {
    ...record,
    deckId,
    mode: effectiveMode(record.mode),
    cards,
    currentIndex: currentIndex as number,
    completed: isCount(record.completed) ? record.completed : ratings.length,
    ratings,
    startTime: isInstant(record.startTime) ? record.startTime : (lastActiveAt ?? 0),
    goalCount: isCount(record.goalCount) ? record.goalCount : distinct,
    // Never more than the list: it sets the size of the XP bonus.
    uniqueCount: isCount(record.uniqueCount) ? Math.min(record.uniqueCount, cards.length) : distinct,
    earnedXp: 0,
    deckColour: typeof record.deckColour === "string" && record.deckColour !== "" ? record.deckColour : sessionDeckColour(deck ?? MIXED),
  };
  if (isInstant(record.activeMs)) session.activeMs = record.activeMs;
  else delete session.activeMs;
  if (lastActiveAt === undefined) delete session.lastActiveAt;
  return session;
}

/** The session as it resumes at `now`: the time away does not count as active. */
export function resumedSession(record: StudySession, now: number): StudySession {
  return { ...record, lastActiveAt: now };
}

/**
 * The seconds to start the first speed card from, from the timer record:
 * clamped to 1..`fullSeconds`, or null when there is no usable record.
 */
export function parseTimerRecord(text: string | null, fullSeconds: number): number | null {
  const record = parseJson(text);
  if (!isObject(record)) return null;
  const seconds = record.remainingSeconds;
  if (typeof seconds !== "number" || !Number.isFinite(seconds) || seconds <= 0) return null;
  const full = Number.isFinite(fullSeconds) && fullSeconds >= 1 ? Math.floor(fullSeconds) : 1;
  return Math.min(full, Math.max(1, Math.round(seconds)));
}

/** The timer record's text: the seconds left on the current speed card, and when they were written. */
export function timerRecord(seconds: number, now: number): string {
  return JSON.stringify({ remainingSeconds: Math.max(0, Math.round(seconds)), savedAt: now });
}
