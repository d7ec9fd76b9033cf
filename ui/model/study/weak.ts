// The results screen's weak cards: every card graded Again or Hard at any point
// of the session, with its lowest grade, and the re-study session made of them.
// (Judging a card by its last grade would list nothing: a card is re-queued
// until its last grade is Good or Easy.)
import { cardTypeOf } from "../cards/labels";
import type { Card, StudySession } from "../types";
import { createSession } from "./session";

export interface WeakCard {
  /** The card as the session last answered it. */
  card: Card;
  /** The lowest grade it got: 1 Again or 2 Hard. */
  grade: 1 | 2;
}

/** The panel lists this many rows, then a line counting the rest. */
export const WEAK_ROWS_SHOWN = 10;
export const WEAK_PANEL_TITLE = "Cards to review";
export const WEAK_PANEL_TEXT = "These cards were marked Again or Hard this session";
export const RESTUDY_LABEL = "Re-study weak cards";

/** The weak cards in order of each card's first appearance in the session list. */
export function weakCards(session: Pick<StudySession, "cards" | "ratings">): WeakCard[] {
  const answered = Math.min(session.ratings.length, session.cards.length);
  const order: string[] = [];
  const latest = new Map<string, Card>();
  const lowest = new Map<string, number>();
  for (let i = 0; i < answered; i++) {
    const card = session.cards[i]!;
    const grade = session.ratings[i]!;
    if (!latest.has(card.id)) order.push(card.id);
    latest.set(card.id, card);
    if (grade <= 2) lowest.set(card.id, Math.min(grade, lowest.get(card.id) ?? grade));
  }
  const weak: WeakCard[] = [];
  for (const id of order) {
    const grade = lowest.get(id);
    if (grade !== undefined) weak.push({ card: latest.get(id)!, grade: grade <= 1 ? 1 : 2 });
  }
  return weak;
}

/** The badge of a weak card's grade. */
export const weakGradeLabel = (grade: 1 | 2): "Again" | "Hard" => (grade === 1 ? "Again" : "Hard");

/** The line under the rows when there are more weak cards than rows, else null. */
export function weakOverflowText(count: number): string | null {
  return count > WEAK_ROWS_SHOWN ? `and ${count - WEAK_ROWS_SHOWN} more` : null;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** A weak card's one-line label. */
export function weakCardLabel(card: Card): string {
  switch (cardTypeOf(card)) {
    case "image":
      return "Image card";
    case "tf":
      return card.statement || text(card.front);
    case "mc":
      return card.question || text(card.front);
    case "cloze":
      return card.text || text(card.front);
    case "code":
      return text(card.front).split(/\r?\n/)[0]!;
    default:
      return text(card.front);
  }
}

export type WeakCardIcon = "code" | "camera" | "list" | "check" | "type" | "layers";

const TYPE_ICONS: Readonly<Record<string, WeakCardIcon>> = { code: "code", image: "camera", mc: "list", tf: "check", cloze: "type" };

/** A weak card's row icon, by card type. */
export function weakCardIcon(card: Card): WeakCardIcon {
  const type = cardTypeOf(card);
  return Object.hasOwn(TYPE_ICONS, type) ? TYPE_ICONS[type]! : "layers";
}

/**
 * A new session over copies of the weak cards, in the panel's order and
 * unshuffled, with the finished session's deck, mode and colour.
 */
export function restudySession(session: StudySession, now: number): StudySession {
  const cards = weakCards(session).map((weak) => weak.card);
  return createSession({
    deckId: session.deckId,
    mode: session.mode,
    cards,
    goalCount: cards.length,
    deckColour: session.deckColour,
    now,
  });
}
