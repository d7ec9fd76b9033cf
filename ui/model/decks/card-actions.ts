// Changes to a deck's cards from the deck screen: delete, move and tag, for one
// card or for a selection. Each changes the decks in place and reports how many
// cards it changed.
import type { Card, Deck } from "../../store/types";

const idSet = (ids: Iterable<string>): Set<string> => new Set(ids);

/** Removes the cards with these ids from the deck. */
export function deleteCards(deck: Deck, ids: Iterable<string>): number {
  const chosen = idSet(ids);
  const before = deck.cards.length;
  deck.cards = deck.cards.filter((card) => !chosen.has(card.id));
  return before - deck.cards.length;
}

/** Moves the cards with these ids to the end of `target`, in their order in `from`. */
export function moveCards(from: Deck, target: Deck, ids: Iterable<string>): number {
  if (from === target || from.id === target.id) return 0;
  const chosen = idSet(ids);
  const moving: Card[] = [];
  const staying: Card[] = [];
  for (const card of from.cards) (chosen.has(card.id) ? moving : staying).push(card);
  from.cards = staying;
  target.cards.push(...moving);
  return moving.length;
}

/** Adds the tag to each chosen card that lacks it (exact match); counts only the cards that changed. */
export function tagCards(cards: readonly Card[], ids: Iterable<string>, tag: string): number {
  const label = tag.trim();
  if (label === "") return 0;
  const chosen = idSet(ids);
  let changed = 0;
  for (const card of cards) {
    if (!chosen.has(card.id)) continue;
    const tags = Array.isArray(card.tags) ? card.tags : [];
    if (tags.includes(label)) continue;
    card.tags = [...tags, label];
    changed++;
  }
  return changed;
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
