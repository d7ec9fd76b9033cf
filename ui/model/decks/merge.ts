// Merging one deck into another: the source's cards, progress and history join
// the target, and the source goes.
import { newId } from "../../store/ids";
import type { AppData, Deck, StudySession } from "../../store/types";
import { lastStudiedMs } from "./sort";

export const MERGE_BLOCKED_MESSAGE = "Cannot merge a deck that is currently being studied.";

const HISTORY_MAX = 30;

/** True when the session in the store names either deck (the record stays after a session ends). */
export function isMergeBlocked(session: Pick<StudySession, "deckId"> | null | undefined, targetId: string, sourceId: string): boolean {
  return session != null && (session.deckId === targetId || session.deckId === sourceId);
}

/**
 * Moves the source's cards to the end of the target and removes the source
 * from the document. A source card whose id is already taken in the target gets
 * a new one. Returns the target, or null when either deck is missing or both
 * are the same deck; nothing changes then.
 */
export function mergeDecks(data: Pick<AppData, "decks">, targetId: string, sourceId: string): Deck | null {
  if (targetId === sourceId) return null;
  const target = data.decks.find((deck) => deck.id === targetId);
  const sourceIndex = data.decks.findIndex((deck) => deck.id === sourceId);
  const source = data.decks[sourceIndex];
  if (!target || !source) return null;

  const taken = new Set(target.cards.map((card) => card.id));
  for (const card of source.cards ?? []) {
    if (taken.has(card.id)) card.id = newId();
    taken.add(card.id);
    target.cards.push(card);
  }
  if (lastStudiedMs(source) > lastStudiedMs(target)) target.lastStudied = source.lastStudied ?? null;
  target.streak = Math.max(target.streak ?? 0, source.streak ?? 0);
  target.accuracyHistory = [...(target.accuracyHistory ?? []), ...(source.accuracyHistory ?? [])].slice(-HISTORY_MAX);
  data.decks.splice(sourceIndex, 1);
  return target;
}
