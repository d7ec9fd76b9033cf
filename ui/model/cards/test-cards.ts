// A stored card for tests: a never-reviewed basic card with the given members laid over it.
import type { Card } from "../types";

let serial = 0;

export function testCard(fields: Partial<Card> = {}): Card {
  serial++;
  return {
    id: `card-${serial}`,
    type: "basic",
    front: "",
    back: "",
    tags: [],
    createdAt: "2024-05-01T09:00:00.000Z",
    due: null,
    interval: 1,
    ease: 2.5,
    reps: 0,
    correctCount: 0,
    ratings: [],
    ...fields,
  };
}
