// Changes to a deck's cards from the deck screen: delete, move and tag, for one
// card or for a selection. Each returns new decks and cards, leaving its inputs
// untouched, and reports how many cards it changed.
import type { Card, Deck } from "../types";

const idSet = (ids: Iterable<string>): Set<string> => new Set(ids);

/** The deck without the cards with these ids. */
export function deleteCards(deck: Deck, ids: Iterable<string>): { deck: Deck; removed: number } {
  const chosen = idSet(ids);
  const cards = deck.cards.filter((card) => !chosen.has(card.id));
  const removed = deck.cards.length - cards.length;
  return { deck: removed ? { ...deck, cards } : deck, removed };
}

/** Moves the cards with these ids to the end of `target`, in their order in `from`. */
export function moveCards(from: Deck, target: Deck, ids: Iterable<string>): { from: Deck; target: Deck; moved: number } {
  if (from.id === target.id) return { from, target, moved: 0 };
  const chosen = idSet(ids);
  const moving: Card[] = [];
  const staying: Card[] = [];
  for (const card of from.cards) (chosen.has(card.id) ? moving : staying).push(card);
  if (moving.length === 0) return { from, target, moved: 0 };
  return { from: { ...from, cards: staying }, target: { ...target, cards: [...target.cards, ...moving] }, moved: moving.length };
}

/** Adds the tag to each chosen card that lacks it (exact match); counts only the cards that changed. */
export function tagCards(cards: readonly Card[], ids: Iterable<string>, tag: string): { cards: Card[]; changed: number } {
  const label = tag.trim();
  const chosen = idSet(ids);
  let changed = 0;
  const tagged = cards.map((card) => {
    if (label === "" || !chosen.has(card.id)) return card;
    const tags = Array.isArray(card.tags) ? card.tags : [];
    if (tags.includes(label)) return card;
    changed++;
    return { ...card, tags: [...tags, label] };
  });
  return { cards: tagged, changed };
}

/** The deck's distinct tags, sorted, for the "Add tag" dialog. */
export function deckTags(deck: Pick<Deck, "cards">): string[] {
  const tags = new Set<string>();
  for (const card of deck.cards) for (const tag of Array.isArray(card.tags) ? card.tags : []) tags.add(tag);
  return [...tags].sort((a, b) => a.localeCompare(b));
}

/** "Select All": every visible card, or none when all of them are already selected. */
export function toggleSelectAll(visible: readonly Card[], selected: ReadonlySet<string>): Set<string> {
  const allSelected = visible.length > 0 && visible.every((card) => selected.has(card.id));
  return allSelected ? new Set() : new Set(visible.map((card) => card.id));
}
