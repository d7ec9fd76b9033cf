// The study session engine: creating a session, answering its current card,
// undoing the last answer, finishing, and flagging, editing or moving the card
// on screen. Every function returns new records and leaves its inputs as they
// were; writing the document and the local-storage records is the caller's.
import { DEFAULT_DECK_COLOUR } from "../defaults";
import { moveCards } from "../decks/card-actions";
import { creditSession } from "../progress/credit";
import { sessionXp, tallyRatings } from "../progress/session-xp";
import { recordReview, scheduleReview } from "../scheduling/review";
import type { AppData, Card, Deck, StudySession } from "../types";
import { effectiveMode } from "./modes";

/** The `deckId` of a session over all decks. */
export const MIXED = "mixed";
/** The colour recorded for a session over all decks. */
export const MIXED_DECK_COLOUR = "var(--surface)";

export interface NewSessionOptions {
  deckId: string;
  mode: unknown;
  cards: readonly Card[];
  goalCount: number;
  deckColour: string;
  /** Epoch milliseconds. */
  now: number;
}

/** A session at its first card, holding its own copies of the cards. */
export function createSession(options: NewSessionOptions): StudySession {
  return {
    deckId: options.deckId,
    mode: effectiveMode(options.mode),
    cards: structuredClone([...options.cards]),
    currentIndex: 0,
    completed: 0,
    ratings: [],
    startTime: options.now,
    goalCount: options.goalCount,
    uniqueCount: options.cards.length,
    earnedXp: 0,
    deckColour: options.deckColour,
  };
}

/** The colour a session records: the deck's, the default for a deck without one, the surface for all decks. */
export function sessionDeckColour(deck: Pick<Deck, "colour"> | undefined | typeof MIXED): string {
  if (deck === MIXED) return MIXED_DECK_COLOUR;
  return deck?.colour || DEFAULT_DECK_COLOUR;
}

/** The card on screen, or undefined once the session has run past its list. */
export function currentCard(session: Pick<StudySession, "cards" | "currentIndex">): Card | undefined {
  return session.cards[session.currentIndex];
}

/**
 * The stored deck of a session's card: for all decks, the first deck in deck
 * order that holds a card with this id; otherwise the session's own deck.
 */
export function sessionDeckFor(decks: readonly Deck[], session: Pick<StudySession, "deckId">, cardId: string): Deck | undefined {
  if (session.deckId === MIXED) return decks.find((deck) => deck.cards.some((card) => card.id === cardId));
  return decks.find((deck) => deck.id === session.deckId);
}

/** The stored deck and card a session's card writes to, when both exist. */
function storedCardFor(decks: readonly Deck[], session: Pick<StudySession, "deckId">, cardId: string) {
  const deck = sessionDeckFor(decks, session, cardId);
  const card = deck?.cards.find((stored) => stored.id === cardId);
  return deck && card ? { deck, card } : null;
}

/** The deck list with the card `cardId` of deck `deckId` replaced by `change` of it; other decks stay the same records. */
function replaceStoredCard(decks: readonly Deck[], deckId: string, cardId: string, change: (card: Card) => Card): Deck[] {
  return decks.map((deck) =>
    deck.id !== deckId || !deck.cards.some((card) => card.id === cardId)
      ? deck
      : { ...deck, cards: deck.cards.map((card) => (card.id === cardId ? change(card) : card)) },
  );
}

/** What the study screen keeps in memory to take back the last answer. */
export interface UndoSnapshot {
  /** The session's card as it was just before the answer. */
  cardSnapshot: Card;
  index: number;
  ratingsLen: number;
  cardsLen: number;
  /** The stored card as it was just before the answer; null when the answer stored nothing. */
  storedCard: Card | null;
  storedDeckId: string | null;
}

export interface AnswerOutcome {
  data: AppData;
  session: StudySession;
  undo: UndoSnapshot;
  /** The answer was to the last entry: the session is finished and credited. */
  finished: boolean;
  /** Set when crediting a finished session failed; the session's results and reviews stand. */
  creditError?: unknown;
}

/**
 * One answer of quality `quality` (1 Again, 2 Hard, 4 Good, 5 Easy) to the card
 * on screen: the review is scheduled on the session's copy and recorded on the
 * stored card, a card below Good comes back at the end of the list, and the
 * counters and active time move on. After the last entry the session is
 * finished and the document credited. Throws when no card is on screen.
 */
export function answerSession(data: AppData, session: StudySession, quality: number, now: Date): AnswerOutcome {
  const index = session.currentIndex;
  const card = session.cards[index];
  if (!card) throw new RangeError(`no card at position ${index} of the session`);

  const stored = storedCardFor(data.decks, session, card.id);
  const undo: UndoSnapshot = {
    cardSnapshot: structuredClone(card),
    index,
    ratingsLen: session.ratings.length,
    cardsLen: session.cards.length,
    storedCard: stored ? structuredClone(stored.card) : null,
    storedDeckId: stored ? stored.deck.id : null,
  };

  const patch = scheduleReview(card, quality, now);
  const answered: Card = { ...card, ...patch };
  let answeredData = data;
  if (stored) answeredData = { ...data, decks: recordReview(data.decks, stored.deck.id, card.id, patch, quality) };

  const cards = session.cards.slice();
  cards[index] = answered;
  if (quality < 3) cards.push(structuredClone(answered));

  const nowMs = now.getTime();
  const stretch = Math.max(0, nowMs - (session.lastActiveAt ?? session.startTime));
  const answeredSession: StudySession = {
    ...session,
    cards,
    ratings: [...session.ratings, quality],
    currentIndex: index + 1,
    completed: session.completed + 1,
    activeMs: (session.activeMs ?? 0) + stretch,
    lastActiveAt: nowMs,
  };

  if (answeredSession.currentIndex < cards.length) {
    return { data: answeredData, session: answeredSession, undo, finished: false };
  }
  const finished = finishSession(answeredSession, nowMs);
  try {
    return { data: creditSession(answeredData, finished, now), session: finished, undo, finished: true };
  } catch (creditError) {
    // The results screen must still show the session; its reviews are already stored.
    return { data: answeredData, session: finished, undo, finished: true, creditError };
  }
}

/** The session with its results: answers, accuracy, XP earned and active time. */
export function finishSession(session: StudySession, now: number): StudySession {
  const { answers, correct, accuracy } = tallyRatings(session.ratings);
  return {
    ...session,
    totalRated: answers,
    accuracy,
    earnedXp: sessionXp(answers, correct, session.uniqueCount),
    elapsedMs: (session.activeMs ?? 0) + Math.max(0, now - (session.lastActiveAt ?? session.startTime)),
  };
}

/** The members one review changes on a card; undo puts back exactly these. */
export const REVIEW_FIELDS = [
  "stability", "fsrsDifficulty", "interval", "reps", "due", "dueDate",
  "lastReview", "correctCount", "ratings", "introducedOn",
] as const satisfies readonly (keyof Card)[];

/** `card` with its review members as they are in `before`; a member `before` lacks is removed. */
export function withReviewFieldsOf(card: Card, before: Card): Card {
  const restored: Record<string, unknown> = { ...card };
  for (const field of REVIEW_FIELDS) {
    if (before[field] === undefined) delete restored[field];
    else restored[field] = structuredClone(before[field]);
  }
  return restored as unknown as Card;
}

/**
 * Takes back the last answer. The stored card gets its review members from
 * before the answer while its flag, content and everything else stay as they
 * are now; the session returns to that card, without the copy the answer may
 * have re-queued. Active time is not rolled back.
 */
export function undoAnswer(data: AppData, session: StudySession, undo: UndoSnapshot): { data: AppData; session: StudySession } {
  let undoneData = data;
  if (undo.storedCard) {
    const cardId = undo.storedCard.id;
    // Where the review was written, or wherever the card has been moved since.
    const deck =
      data.decks.find((candidate) => candidate.id === undo.storedDeckId && candidate.cards.some((card) => card.id === cardId)) ??
      data.decks.find((candidate) => candidate.cards.some((card) => card.id === cardId));
    if (deck) {
      const before = undo.storedCard;
      undoneData = { ...data, decks: replaceStoredCard(data.decks, deck.id, cardId, (card) => withReviewFieldsOf(card, before)) };
    }
  }

  // The entry keeps a flag or edit made since the answer, like the stored card.
  const cards = session.cards.slice(0, undo.cardsLen);
  const entry = cards[undo.index];
  cards[undo.index] = entry ? withReviewFieldsOf(entry, undo.cardSnapshot) : structuredClone(undo.cardSnapshot);
  return {
    data: undoneData,
    session: {
      ...session,
      cards,
      currentIndex: undo.index,
      ratings: session.ratings.slice(0, undo.ratingsLen),
      completed: Math.max(0, session.completed - 1),
    },
  };
}

/** Every session entry with this id, changed by `change`; the others stay the same records. */
function changeSessionEntries(session: StudySession, cardId: string, change: (card: Card) => Card): StudySession {
  return { ...session, cards: session.cards.map((card) => (card.id === cardId ? change(card) : card)) };
}

/**
 * Toggles the flag of the card on screen on its stored card and on every
 * session entry with its id. Null when the card or its stored deck or card is missing.
 */
export function flagInSession(data: AppData, session: StudySession): { data: AppData; session: StudySession; flagged: boolean } | null {
  const card = currentCard(session);
  if (!card) return null;
  const stored = storedCardFor(data.decks, session, card.id);
  if (!stored) return null;
  const flagged = !stored.card.flagged;
  return {
    data: { ...data, decks: replaceStoredCard(data.decks, stored.deck.id, card.id, (each) => ({ ...each, flagged })) },
    session: changeSessionEntries(session, card.id, (each) => ({ ...each, flagged })),
    flagged,
  };
}

/** The card with the editor's fields laid over it; a field given as undefined is removed, the id stays. */
function withFields(card: Card, fields: Partial<Card>): Card {
  const next: Record<string, unknown> = { ...card };
  for (const [member, value] of Object.entries(fields)) {
    if (member === "id") continue;
    if (value === undefined) delete next[member];
    else next[member] = structuredClone(value);
  }
  return next as unknown as Card;
}

/**
 * Saves the in-session editor: its fields go into the stored card (when it is
 * still there) and into every session entry with the same id.
 */
export function editInSession(
  data: AppData,
  session: StudySession,
  cardId: string,
  fields: Partial<Card>,
): { data: AppData; session: StudySession } {
  const stored = storedCardFor(data.decks, session, cardId);
  return {
    data: stored ? { ...data, decks: replaceStoredCard(data.decks, stored.deck.id, cardId, (card) => withFields(card, fields)) } : data,
    session: changeSessionEntries(session, cardId, (card) => withFields(card, fields)),
  };
}

/**
 * Moves the card from the deck that holds it to the end of `targetDeckId`. The
 * session list does not change. Null when the card or the target is missing,
 * or the card is already in the target.
 */
export function moveInSession(
  data: AppData,
  session: StudySession,
  cardId: string,
  targetDeckId: string,
): { data: AppData; movedTo: Deck } | null {
  const holds = (deck: Deck) => deck.cards.some((card) => card.id === cardId);
  const ruled = sessionDeckFor(data.decks, session, cardId);
  const from = ruled && holds(ruled) ? ruled : data.decks.find(holds);
  const target = data.decks.find((deck) => deck.id === targetDeckId);
  if (!from || !target) return null;
  const moved = moveCards(from, target, [cardId]);
  if (moved.moved === 0) return null;
  const decks = data.decks.map((deck) => (deck === from ? moved.from : deck === target ? moved.target : deck));
  return { data: { ...data, decks }, movedTo: moved.target };
}

/** The header's "A% so far": answers graded Good or Easy, in whole percent; 100 before the first. */
export function accuracySoFar(ratings: readonly number[]): number {
  if (ratings.length === 0) return 100;
  return Math.round((100 * tallyRatings(ratings).correct) / ratings.length);
}

/** Where leaving a session goes. */
export function leaveTarget(session: Pick<StudySession, "deckId">): "screen-decks" | "screen-deck" {
  return session.deckId === MIXED ? "screen-decks" : "screen-deck";
}

/** The header's position, "i of n". */
export function sessionPositionText(session: Pick<StudySession, "cards" | "currentIndex">): string {
  return `${Math.min(session.currentIndex + 1, session.cards.length)} of ${session.cards.length}`;
}

export const END_SESSION_TITLE = "End session?";

/** The end-session dialog's text for `completed` answers. */
export function endSessionText(completed: number): string {
  return `You have rated ${completed} ${completed === 1 ? "card" : "cards"} so far. Your progress will be saved but the session will be marked as incomplete.`;
}
