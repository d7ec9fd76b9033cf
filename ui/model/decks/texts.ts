// The fixed texts of the decks and deck screens that carry numbers or names:
// counts, the deck screen's list lines, and the messages of each operation.

/** "1 card", "2 cards", "0 cards". */
export const countOf = (n: number, noun: string): string => `${n} ${noun}${n === 1 ? "" : "s"}`;

const quoted = (name: string): string => `"${name}"`;

/** The decks screen's count line: "3 decks · 120 cards · 14 due", the due part only above 0. */
export function decksSummaryParts(deckCount: number, cardCount: number, dueCount: number): string[] {
  const parts = [countOf(deckCount, "deck"), `${cardCount} cards`];
  if (dueCount > 0) parts.push(`${dueCount} due`);
  return parts;
}

/** A deck's due pill: "4 DUE", or "CAUGHT UP" when nothing is due. */
export const duePillLabel = (due: number): string => (due > 0 ? `${due} DUE` : "CAUGHT UP");

/** The deck's study button: "Study" while cards are due, "Review" otherwise. */
export const studyButtonLabel = (due: number): string => (due > 0 ? "Study" : "Review");

/** The title of a deck's flame: "3 day deck streak". */
export const streakTitle = (streak: number): string => `${streak} day deck streak`;

/** `deckAccuracy` as the decks screen shows it: "82%" in the list, "82% accuracy" on a tile, nothing when null. */
export function deckAccuracyLabel(accuracy: number | null, view: "list" | "grid"): string {
  if (accuracy === null) return "";
  return view === "grid" ? `${accuracy}% accuracy` : `${accuracy}%`;
}

/** The decks screen when the filter hides every deck. */
export const noDecksMatchTitle = (filter: string): string => `No results for ${quoted(filter)}`;

/** The deck picker's empty list: no other deck at all, or none matching the search. */
export function pickerEmptyText(othersExist: boolean, search: string): string {
  return othersExist ? `No decks match ${quoted(search)}` : "No other decks available. Create a new deck first.";
}

/** "Showing 3 of 40 cards" while the search or a filter is active. */
export const showingLine = (visible: number, total: number): string => `Showing ${visible} of ${total} cards`;

/** The card list's label: "Cards · 40", or "3 of 40 cards" while filtered. */
export const cardListHeading = (visible: number, total: number, filtered: boolean): string =>
  filtered ? `${visible} of ${total} cards` : `Cards · ${total}`;

/** A card's number in the visible list: "#" and the 1-based position, two digits at least. */
export const cardNumber = (index: number): string => `#${String(index + 1).padStart(2, "0")}`;

export const deckMessages = {
  created: (name: string) => `${quoted(name)} created`,
  updated: () => "Deck updated",
  deleted: (name: string) => `${quoted(name)} deleted`,
  duplicated: (name: string) => `${quoted(name)} duplicated`,
  merged: (source: string, target: string) => `${quoted(source)} merged into ${quoted(target)}`,
  cardSaved: () => "Card saved",
  cardDeleted: () => "Card deleted",
  cardDuplicated: () => "Card duplicated",
  cardMoved: (target: string) => `Card moved to ${quoted(target)}`,
  cardsDeleted: (n: number) => `${countOf(n, "card")} deleted`,
  cardsMoved: (n: number, target: string) => `${countOf(n, "card")} moved to ${quoted(target)}`,
  cardsTagged: (tag: string, n: number) => `Tag ${quoted(tag)} added to ${countOf(n, "card")}`,
} as const;
