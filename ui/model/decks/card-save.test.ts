import { describe, expect, it } from "vitest";
import { correctIndex } from "../cards/correct-option";
import { editorValuesFromCard, emptyEditorValues } from "../cards/editor-values";
import { testCard } from "../cards/test-cards";
import { saveCardInDeck } from "./card-save";
import { testDeck } from "./test-decks";

const NOW = new Date(2024, 4, 10, 15, 30);

describe("saveCardInDeck", () => {
  it("appends a new card, due now and never reviewed, with the validated fields", () => {
    const deck = testDeck({ cards: [testCard()] });
    const result = saveCardInDeck(deck, null, { ...emptyEditorValues("tf"), statement: " Water boils at 100 °C ", tfAnswer: false, tags: ["phys"] }, NOW);
    if (result.kind !== "saved") throw new Error(result.kind);
    expect(result.deck.cards).toHaveLength(2);
    expect(result.deck.cards[0]).toBe(deck.cards[0]);
    const card = result.deck.cards[1]!;
    expect(card.id).toBe(result.cardId);
    expect(card).toMatchObject({
      type: "tf", statement: "Water boils at 100 °C", front: "Water boils at 100 °C", back: "False", answer: false, tags: ["phys"],
      due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], createdAt: NOW.toISOString(),
    });
    expect(card).not.toHaveProperty("dueDate");
    expect(deck.cards).toHaveLength(1);
  });

  it("lays the fields over an edited card, keeping its progress and the members of its earlier type", () => {
    const stored = testCard({ type: "cloze", text: "{{Paris}} is in France", front: "{{Paris}} is in France", reps: 3, interval: 9, flagged: true });
    const deck = testDeck({ cards: [testCard(), stored, testCard()] });
    const values = { ...editorValuesFromCard(stored), type: "basic" as const, front: "Capital of France?", back: "Paris" };
    const result = saveCardInDeck(deck, stored.id, values, NOW);
    if (result.kind !== "saved") throw new Error(result.kind);
    const saved = result.deck.cards[1]!;
    expect(saved).toMatchObject({ id: stored.id, type: "basic", front: "Capital of France?", back: "Paris", text: stored.text, reps: 3, interval: 9, flagged: true });
    expect(result.deck.cards[0]).toBe(deck.cards[0]);
    expect(stored.type).toBe("cloze");
  });

  it("keeps the right option of an older multiple-choice card that has only an index", () => {
    const older = testCard({ type: "mc", question: "Largest planet?", front: "Largest planet?", options: ["Mars", "Jupiter", "Venus", "Earth"], correct: 1 });
    const deck = testDeck({ cards: [older] });
    const result = saveCardInDeck(deck, older.id, editorValuesFromCard(older), NOW);
    if (result.kind !== "saved") throw new Error(result.kind);
    const saved = result.deck.cards[0]!;
    expect(correctIndex(saved)).toBe(1);
    expect(saved).toMatchObject({ correctAnswer: "B", back: "Jupiter" });
  });

  it("removes the image of an image card when the editor cleared it", () => {
    const stored = testCard({ type: "image", imageUrl: "data:image/png;base64,AA==", imageData: "data:image/png;base64,AA==", front: "Cell", back: "Cell" });
    const deck = testDeck({ cards: [stored] });
    const result = saveCardInDeck(deck, stored.id, { ...editorValuesFromCard(stored), image: null }, NOW);
    if (result.kind !== "saved") throw new Error(result.kind);
    expect(result.deck.cards[0]).not.toHaveProperty("imageUrl");
    expect(result.deck.cards[0]).not.toHaveProperty("imageData");
  });

  it("stores nothing on a validation failure or when the edited card has left the deck", () => {
    const deck = testDeck({ cards: [testCard()] });
    expect(saveCardInDeck(deck, null, { ...emptyEditorValues("cloze"), text: "no {{ blank" }, NOW)).toEqual({
      kind: "invalid",
      error: "Add at least one {{cloze}} blank",
    });
    expect(saveCardInDeck(deck, "gone", { ...emptyEditorValues(), front: "Q" }, NOW)).toEqual({ kind: "missing" });
  });
});
