// The statistics screen's "Strongest decks": the best five by recent accuracy.
import { deckAccuracy } from "../cards/accuracy";
import type { Deck, StatsRange } from "../types";
import { decksInRange } from "./range";

/** Texts of the panel: heading, hint and the two empty states. */
export const STRONGEST_DECKS_HEADING = "Strongest decks";
export const STRONGEST_DECKS_HINT = "by accuracy";
export const NO_DECKS_STUDIED_TITLE = "No decks studied yet";
export const NO_DECKS_STUDIED_TEXT = "Study a deck to see its accuracy here.";
export const NO_DECK_ACTIVITY_IN_RANGE = "No deck activity in this range.";

const SHOWN = 5;

/** One deck row. */
export interface DeckAccuracyRow {
  deckId: string;
  /** Full name; the row cuts it with an ellipsis and shows it whole as a tooltip. */
  name: string;
  emoji: string;
  iconColor: string | undefined;
  /** Whole percent, also the bar's fill. */
  accuracy: number;
  /** "75%". */
  accuracyText: string;
}

/** The rows, or why there are none. */
export interface StrongestDecks {
  rows: DeckAccuracyRow[];
  /** Why the list is empty: no deck has any history ("never"), or none was studied in range ("range"); null with rows. */
  empty: "never" | "range" | null;
}

/** Decks with session accuracies, studied in range, best first (ties keep deck order), at most five. */
export function strongestDecks(decks: readonly Deck[], range: StatsRange, now: Date): StrongestDecks {
  const withHistory = decks.filter((deck) => deckAccuracy(deck) !== null);
  const rows = decksInRange(withHistory, range, now)
    .map((deck) => ({ deck, accuracy: deckAccuracy(deck)! }))
    // Array sort is stable, so equal accuracies keep deck order.
    .sort((a, b) => b.accuracy - a.accuracy)
    .slice(0, SHOWN)
    .map(({ deck, accuracy }) => ({
      deckId: deck.id,
      name: deck.name,
      emoji: deck.emoji,
      iconColor: deck.iconColor,
      accuracy,
      accuracyText: `${accuracy}%`,
    }));
  const empty = rows.length > 0 ? null : withHistory.length === 0 ? "never" : "range";
  return { rows, empty };
}
