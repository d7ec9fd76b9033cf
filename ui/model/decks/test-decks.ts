// A stored deck for tests, with the given members laid over an empty one.
import type { Deck } from "../types";

let serial = 0;

export function testDeck(fields: Partial<Deck> = {}): Deck {
  serial++;
  return {
    id: `deck-${serial}`,
    name: `Deck ${serial}`,
    emoji: "brain",
    iconColor: "#ffffff",
    colour: "#f0f0f0",
    cards: [],
    createdAt: "2024-05-01T09:00:00.000Z",
    lastStudied: null,
    streak: 0,
    ...fields,
  };
}
