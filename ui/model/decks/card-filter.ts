// The deck screen's card list: search text, type filter and status filter.
import { todayKey } from "../dates";
import type { Card } from "../types";
import { filterTypeLabel } from "../cards/labels";
import { isCardDue, isNewCard, isWeakCard } from "../cards/status";

export type CardStatus = "all" | "due" | "new" | "weak" | "flagged";

/** The status choices in the order of the filter popover; the first is no filter. */
export const CARD_STATUSES: readonly { id: CardStatus; label: string }[] = [
  { id: "all", label: "All cards" },
  { id: "due", label: "Due now" },
  { id: "new", label: "New" },
  { id: "weak", label: "Weak" },
  { id: "flagged", label: "Flagged" },
];

export interface CardFilter {
  search: string;
  /** Type ids; empty means every type. */
  types: readonly string[];
  status: CardStatus;
}

export const NO_CARD_FILTER: Readonly<CardFilter> = Object.freeze({ search: "", types: Object.freeze([]) as readonly string[], status: "all" });

const SEARCHED_MEMBERS = ["front", "back", "text", "question", "statement"] as const;

// The searched texts of a card, lower-cased and joined by a character no
// search text holds, so one `includes` tells whether any of them matches.
// Cards are never changed in place, so a card's text is worked out once.
const SEPARATOR = "\u0000";
const searchTexts = new WeakMap<Card, string>();

function searchText(card: Card): string {
  let text = searchTexts.get(card);
  if (text === undefined) {
    const parts: string[] = [];
    for (const member of SEARCHED_MEMBERS) {
      const value = card[member];
      if (typeof value === "string") parts.push(value.toLowerCase());
    }
    if (Array.isArray(card.tags)) for (const tag of card.tags) if (typeof tag === "string") parts.push(tag.toLowerCase());
    text = parts.join(SEPARATOR);
    searchTexts.set(card, text);
  }
  return text;
}

/** True when the search text (already trimmed and lower-cased) occurs in the card's texts or tags. */
export function cardMatchesSearch(card: Card, needle: string): boolean {
  if (needle === "") return true;
  if (!needle.includes(SEPARATOR)) return searchText(card).includes(needle);
  for (const member of SEARCHED_MEMBERS) {
    const value = card[member];
    if (typeof value === "string" && value.toLowerCase().includes(needle)) return true;
  }
  return Array.isArray(card.tags) && card.tags.some((tag) => typeof tag === "string" && tag.toLowerCase().includes(needle));
}

export function cardHasStatus(card: Card, status: CardStatus, today: string = todayKey()): boolean {
  switch (status) {
    case "all":
      return true;
    case "due":
      return isCardDue(card, today);
    case "new":
      return isNewCard(card);
    case "weak":
      return isWeakCard(card);
    case "flagged":
      return card.flagged === true;
  }
}

/** The cards that pass the search and both filters, in stored order. */
export function filterCards(cards: readonly Card[], filter: CardFilter, today: string = todayKey()): Card[] {
  const needle = filter.search.trim().toLowerCase();
  const types = new Set(filter.types);
  return cards.filter(
    (card) =>
      (types.size === 0 || types.has(card.type ?? "basic")) &&
      cardHasStatus(card, filter.status, today) &&
      cardMatchesSearch(card, needle),
  );
}

/** True while the search or a filter narrows the list. */
export const isCardFilterActive = (filter: CardFilter): boolean =>
  filter.search.trim() !== "" || filter.types.length > 0 || filter.status !== "all";

/** The removable chips of the active filters, labelled as in the popover. */
export function activeFilterChips(filter: CardFilter): { kind: "type" | "status"; id: string; label: string }[] {
  const chips: { kind: "type" | "status"; id: string; label: string }[] = filter.types.map((type) => ({
    kind: "type",
    id: type,
    label: filterTypeLabel(type),
  }));
  const status = CARD_STATUSES.find((choice) => choice.id === filter.status);
  if (status && status.id !== "all") chips.push({ kind: "status", id: status.id, label: status.label });
  return chips;
}

/** After the list changed: the last selected card when still visible, else the first visible card. */
export function selectionInList(visible: readonly Card[], lastSelectedId: string | null): string | null {
  if (lastSelectedId !== null && visible.some((card) => card.id === lastSelectedId)) return lastSelectedId;
  return visible[0]?.id ?? null;
}

/** After a card left the list: the card before its former place (or the first), else none. */
export function selectionAfterRemoval(visibleBefore: readonly Card[], removedId: string): string | null {
  const index = visibleBefore.findIndex((card) => card.id === removedId);
  const remaining = visibleBefore.filter((card) => card.id !== removedId);
  return remaining[Math.max(0, index - 1)]?.id ?? null;
}
