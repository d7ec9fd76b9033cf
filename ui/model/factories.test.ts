import { describe, expect, it } from "vitest";
import { newCard, newDeck } from "./factories";

const NOW = new Date(2026, 4, 2, 9, 15);
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("new records", () => {
  it("makes editor cards due now and imported cards due today", () => {
    const edited = newCard("cloze", { now: NOW });
    expect(edited).toEqual({
      id: expect.stringMatching(UUID_V4), type: "cloze", front: "", back: "", tags: [], createdAt: NOW.toISOString(),
      due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [],
    });
    const imported = newCard("basic", { now: NOW, dueToday: true });
    expect(imported.due).toBe("2026-05-02");
    expect(imported.dueDate).toBe(NOW.getTime());
    expect(imported.id).not.toBe(edited.id);
  });

  it("makes decks with trimmed, bounded texts and default looks", () => {
    const deck = newDeck({ name: `  ${"x".repeat(60)}  `, subject: "  ", description: " Organic chemistry " }, NOW);
    expect(deck.name).toHaveLength(50);
    expect(deck).not.toHaveProperty("subject");
    expect(deck.description).toBe("Organic chemistry");
    expect(deck).toMatchObject({ emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0", cards: [], lastStudied: null, streak: 0 });
    expect(deck).not.toHaveProperty("accuracyHistory");
    expect(deck.id).toMatch(UUID_V4);
  });
});
