// The decks screen's list: the filter by name and the four sorts.
import { dueCards } from "../scheduling/queue";
import { todayKey } from "../dates";
import type { Deck } from "../types";
import { deckAccuracy } from "../cards/accuracy";

export type DeckSort = "due" | "recent" | "az" | "accuracy";

/** The sort tabs in screen order; the first is chosen when the screen opens. */
export const DECK_SORTS: readonly { id: DeckSort; label: string }[] = [
  { id: "due", label: "Due" },
  { id: "recent", label: "Recent" },
  { id: "az", label: "A-Z" },
  { id: "accuracy", label: "Accuracy" },
];

/** The number of the deck's cards due today. */
export const deckDueCount = (deck: Pick<Deck, "cards">, today: string = todayKey()): number =>
  Array.isArray(deck.cards) ? dueCards(deck, today).length : 0;

/** `lastStudied` as epoch milliseconds; absent or unreadable as 0. */
export function lastStudiedMs(deck: Pick<Deck, "lastStudied">): number {
  const ms = Number(deck.lastStudied ?? 0);
  return Number.isFinite(ms) ? ms : 0;
}

/** The decks whose name contains the filter text, compared case-insensitively, in stored order. */
export function filterDecks<D extends Pick<Deck, "name">>(decks: readonly D[], filter: string): D[] {
  const needle = filter.toLowerCase();
  if (needle === "") return [...decks];
  return decks.filter((deck) => String(deck.name ?? "").toLowerCase().includes(needle));
}

const collator = new Intl.Collator();

/** The decks in the order of `sort`; ties keep their stored order. */
export function sortDecks(decks: readonly Deck[], sort: DeckSort, today: string = todayKey()): Deck[] {
  const keyed = decks.map((deck) => ({ deck, key: sortKey(deck, sort, today) }));
  const order =
    sort === "az"
      ? (a: (typeof keyed)[number], b: (typeof keyed)[number]) => collator.compare(a.deck.name ?? "", b.deck.name ?? "")
      : (a: (typeof keyed)[number], b: (typeof keyed)[number]) => b.key - a.key;
  return keyed.sort(order).map(({ deck }) => deck);
}

function sortKey(deck: Deck, sort: DeckSort, today: string): number {
  switch (sort) {
    case "due":
      return deckDueCount(deck, today);
    case "recent":
      return lastStudiedMs(deck);
    case "accuracy":
      return deckAccuracy(deck) ?? 0;
    case "az":
      return 0;
  }
}

/** The decks screen's list: filtered by name, then sorted. */
export function visibleDecks(decks: readonly Deck[], filter: string, sort: DeckSort, today: string = todayKey()): Deck[] {
  return sortDecks(filterDecks(decks, filter), sort, today);
}

export interface DecksTotals {
  decks: number;
  cards: number;
  due: number;
}

/** The figures of the decks screen's count line, over every deck. */
export function decksTotals(decks: readonly Deck[], today: string = todayKey()): DecksTotals {
  let cards = 0;
  let due = 0;
  for (const deck of decks) {
    cards += Array.isArray(deck.cards) ? deck.cards.length : 0;
    due += deckDueCount(deck, today);
  }
  return { decks: decks.length, cards, due };
}
