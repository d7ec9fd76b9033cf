// The generation history as the create screen shows it: relative times, the
// summary beside the list, each row's line, and what "Reuse settings" sets.
import { countOf } from "../decks/texts";
import type { Deck } from "../types";
import { boundedDeckName, isGenerationStyle, NEW_DECK, type GenerationStyle } from "./request";
import { styleLabel } from "./texts";

/** One row of the history table, as the account service returns it. */
export interface GenerationRow {
  id: string;
  deck_name: string;
  deck_id: string | null;
  card_count: number;
  generation_mode: string;
  created_at: string;
}

/** The list shows this many of the newest rows; the rest are in "All generations". */
export const RECENT_COUNT = 3;

const MINUTE_MS = 60_000;
const NO_TIME = "—";

/** "just now", "5 min ago", "3h ago", "Yesterday", "4 days ago"; "—" for an unreadable time. */
export function relativeTime(createdAt: string, now: number = Date.now()): string {
  const at = Date.parse(createdAt);
  if (Number.isNaN(at)) return NO_TIME;
  const minutes = Math.floor((now - at) / MINUTE_MS);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  return days === 1 ? "Yesterday" : `${days} days ago`;
}

const cardsOf = (row: Pick<GenerationRow, "card_count">): number => (Number.isFinite(row.card_count) ? row.card_count : 0);

export interface HistorySummary {
  /** "Total cards created". */
  total: number;
  /** "Avg cards / generation", rounded; 0 without rows. */
  average: number;
  /** "Last used": the newest row's relative time, or "—". */
  lastUsed: string;
}

/** The summary of rows ordered newest first. */
export function historySummary(rows: readonly GenerationRow[], now: number = Date.now()): HistorySummary {
  const total = rows.reduce((sum, row) => sum + cardsOf(row), 0);
  return {
    total,
    average: rows.length === 0 ? 0 : Math.round(total / rows.length),
    lastUsed: rows[0] ? relativeTime(rows[0].created_at, now) : NO_TIME,
  };
}

/** A row's second line: its number of cards, style and time, between bullets. */
export function historyRowParts(row: GenerationRow, now: number = Date.now()): string[] {
  return [countOf(cardsOf(row), "card"), styleLabel(row.generation_mode), relativeTime(row.created_at, now)];
}

/** The rows without the one of this id. */
export const withoutRow = (rows: readonly GenerationRow[], id: string): GenerationRow[] => rows.filter((row) => row.id !== id);

export interface ReusedSettings {
  /** The row's style; absent when the row names no style the screen knows. */
  style?: GenerationStyle;
  target: string;
  /** The new-deck name to set, when the row's deck is gone. */
  newDeckName?: string;
}

/** "Reuse settings": the row's style, and its deck when it still exists, else a new deck of its name. */
export function reusedSettings(row: GenerationRow, decks: readonly Pick<Deck, "id">[]): ReusedSettings {
  const style = isGenerationStyle(row.generation_mode) ? row.generation_mode : undefined;
  const deckId = row.deck_id ?? "";
  const settings: ReusedSettings = deckId && decks.some((deck) => deck.id === deckId)
    ? { target: deckId }
    : { target: NEW_DECK, newDeckName: boundedDeckName(row.deck_name ?? "") };
  if (style) settings.style = style;
  return settings;
}
