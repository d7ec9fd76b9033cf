// Merging one deck into another: the source's cards, progress and history join
// the target, and the source goes.
import { newId } from "../ids";
import type { Deck, StudySession } from "../types";
import { lastStudiedMs } from "./sort";

export const MERGE_BLOCKED_MESSAGE = "Cannot merge a deck that is currently being studied.";

const HISTORY_MAX = 30;

/** True when the session in the store names either deck (the record stays after a session ends). */
export function isMergeBlocked(session: Pick<StudySession, "deckId"> | null | undefined, targetId: string, sourceId: string): boolean {
  return session != null && (session.deckId === targetId || session.deckId === sourceId);
}

/**
 * The decks after moving the source's cards to the end of the target and
 * removing the source. A source card whose id is already taken in the target
 * gets a new one. Null when either deck is missing or both are the same deck.
 */
export function mergeDecks(decks: readonly Deck[], targetId: string, sourceId: string): { decks: Deck[]; target: Deck } | null {
  if (targetId === sourceId) return null;
  const target = decks.find((deck) => deck.id === targetId);
  const source = decks.find((deck) => deck.id === sourceId);
  if (!target || !source) return null;

  const taken = new Set(target.cards.map((card) => card.id));
  const joining = (source.cards ?? []).map((card) => {
    const joined = taken.has(card.id) ? { ...card, id: newId() } : card;
    taken.add(joined.id);
    return joined;
  });
  const merged: Deck = {
    ...target,
    cards: [...target.cards, ...joining],
    lastStudied: lastStudiedMs(source) > lastStudiedMs(target) ? (source.lastStudied ?? null) : target.lastStudied,
    streak: Math.max(target.streak ?? 0, source.streak ?? 0),
    accuracyHistory: [...(target.accuracyHistory ?? []), ...(source.accuracyHistory ?? [])].slice(-HISTORY_MAX),
  };
  return { decks: decks.filter((deck) => deck !== source).map((deck) => (deck === target ? merged : deck)), target: merged };
}
