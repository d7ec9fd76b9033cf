// The dashboard's "Due today" list: the decks with the most due cards, with
// every figure of a row, and the two empty states.
import { deckAccuracy } from "../cards/accuracy";
import { todayKey } from "../dates";
import { relativeStudyLabel } from "../decks/relative-time";
import { countOf, duePillLabel, streakTitle } from "../decks/texts";
import { dueCards } from "../scheduling/queue";
import type { Deck } from "../types";

/** Texts of the list: heading, buttons and the two empty states. */
export const DUE_TODAY_HEADING = "Due today";
export const ALL_DECKS_LABEL = "All decks";
export const STUDY_LABEL = "Study";
export const NO_DECKS_TITLE = "Create your first deck";
export const NO_DECKS_TEXT = "Create or import your first deck to start studying.";
export const NEW_DECK_LABEL = "New deck";
export const IMPORT_LABEL = "Import";
export const CAUGHT_UP_TITLE = "All caught up";
export const CAUGHT_UP_TEXT = "Nothing due right now. Check back later.";

/** Rows shown at most. */
export const DUE_TODAY_ROWS = 5;

/** One deck row, every figure ready to draw. */
export interface DueDeckRow {
  deckId: string;
  name: string;
  emoji: string;
  iconColor: string | undefined;
  /** The deck streak badge, shown only from 1 day on, with `streakTitle` as its tooltip ("" without a badge). */
  streak: number;
  streakTitle: string;
  /** "12 cards": all cards of the deck. */
  cardsText: string;
  /** "3h ago", "yesterday", …; "" when never studied, or when `lastStudied` is no number (then no bullet either). */
  studiedText: string;
  dueCount: number;
  /** The pill: "4 DUE". */
  dueText: string;
  /** "82%", or "" before any finished session. */
  accuracyText: string;
}

/** The list's heading figures, its rows and its empty state. */
export interface DueToday {
  /** "2 decks". */
  deckCountText: string;
  /** "14 cards": due cards over all decks. */
  dueTotalText: string;
  /** The five decks with most due cards, ties in deck order. */
  rows: DueDeckRow[];
  /** "no-decks" without any deck, "caught-up" with decks but nothing due, null with rows. */
  empty: "no-decks" | "caught-up" | null;
}

/** The due decks, most due first, as the dashboard lists them. */
export function dueToday(decks: readonly Deck[], now: Date): DueToday {
  const today = todayKey(now);
  const due = decks
    .map((deck) => ({ deck, count: dueCards(deck, today).length }))
    .filter(({ count }) => count > 0)
    // Stable: decks with equal counts keep their order.
    .sort((a, b) => b.count - a.count);
  const dueTotal = due.reduce((sum, { count }) => sum + count, 0);

  const rows = due.slice(0, DUE_TODAY_ROWS).map(({ deck, count }): DueDeckRow => {
    const streak = typeof deck.streak === "number" && deck.streak > 0 ? deck.streak : 0;
    const accuracy = deckAccuracy(deck);
    return {
      deckId: deck.id,
      name: deck.name,
      emoji: deck.emoji,
      iconColor: deck.iconColor,
      streak,
      streakTitle: streak >= 1 ? streakTitle(streak) : "",
      cardsText: `${deck.cards.length} cards`,
      studiedText: relativeStudyLabel(deck.lastStudied, now.getTime()),
      dueCount: count,
      dueText: duePillLabel(count),
      accuracyText: accuracy === null ? "" : `${accuracy}%`,
    };
  });

  return {
    deckCountText: countOf(due.length, "deck"),
    dueTotalText: `${dueTotal} cards`,
    rows,
    empty: rows.length > 0 ? null : decks.length === 0 ? "no-decks" : "caught-up",
  };
}
