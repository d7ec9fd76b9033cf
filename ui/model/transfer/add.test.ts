import { describe, expect, it } from "vitest";
import { freshAppData } from "../defaults";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import type { AppData } from "../types";
import { addSelectedCards, addToExistingDeck, addToNewDeck, type AddOutcome } from "./add";
import { startReview, toggleSelected } from "./review";
import { previewFromAnki, previewFromCsv, previewFromDeckFile, type ImportSource, type SourceRead } from "./sources";

const READ_AT = new Date(2024, 4, 9, 8, 0);
const NOW = new Date(2024, 4, 10, 15, 30);
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const source = (read: SourceRead): ImportSource => {
  if (!read.ok) throw new Error(read.message);
  return read.source;
};
const added = (outcome: AddOutcome) => {
  if (!outcome.ok) throw new Error(outcome.message);
  return { ...outcome, deck: outcome.data.decks.find((deck) => deck.id === outcome.deckId)! };
};
const withDecks = (...decks: ReturnType<typeof testDeck>[]): AppData => ({ ...freshAppData(), decks });

const studiedFile = JSON.stringify({
  name: "  Renal  ", emoji: "🫘", iconColor: "", colour: "#123456", subject: "Kidneys",
  cards: [
    { id: "c1", type: "mc", question: "Q?", options: ["a", "b", "c", "d"], correctAnswer: "B", front: "Q?", back: "b", tags: ["x"], reps: 5, due: "2024-06-01", stability: 12.5, introducedOn: "2024-04-01", interval: 9, ease: 2.5, correctCount: 4, ratings: [4], createdAt: "2024-01-01T00:00:00.000Z" },
    { id: "c2", type: "weird", front: "W", back: "", tags: [], reps: 1 },
  ],
});

describe("adding to a new deck", () => {
  it("restores a deck file's cards with their progress, under new ids, with the file's look", () => {
    const file = source(previewFromDeckFile(studiedFile, READ_AT));
    const { deck, toast } = added(addToNewDeck(freshAppData(), file, [0, 1], "", NOW));
    expect(toast).toBe("Added 2 cards");
    expect(deck).toMatchObject({ name: "Renal", emoji: "🫘", iconColor: "", colour: "#123456", subject: "Kidneys", createdAt: NOW.toISOString(), lastStudied: null, streak: 0 });
    expect(deck).not.toHaveProperty("description");
    const [mc, weird] = deck.cards;
    expect(mc).toMatchObject({ reps: 5, due: "2024-06-01", stability: 12.5, introducedOn: "2024-04-01", createdAt: "2024-01-01T00:00:00.000Z" });
    expect(mc!.id).toMatch(UUID);
    expect(weird!.type).toBe("basic");
  });

  it("starts spreadsheet cards afresh at the moment of adding, with the source's name and the default look", () => {
    const csv = source(previewFromCsv("Type,Front,Back,MCOptions\nmc,Q?,,a|b\nbasic,F,B", READ_AT));
    const { deck } = added(addToNewDeck(freshAppData(), csv, [1, 0], "   ", NOW));
    expect(deck).toMatchObject({ name: "CSV import", emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0" });
    expect(deck.cards.map((card) => card.type)).toEqual(["mc", "basic"]);
    expect(deck.cards[0]).toMatchObject({ due: "2024-05-10", dueDate: NOW.getTime(), createdAt: NOW.toISOString(), reps: 0, ratings: [] });
  });

  it("makes basic cards of two-column previews, in preview order, only the selected ones", () => {
    const csv = source(previewFromCsv("sun,star\nmoon,satellite\nearth,planet", READ_AT));
    const selected = toggleSelected(startReview(csv).selected, 1);
    const { deck, toast } = added(addToNewDeck(freshAppData(), csv, [...selected].reverse(), "Space", NOW));
    expect(toast).toBe("Added 2 cards");
    expect(deck.name).toBe("Space");
    expect(deck.cards.map((card) => [card.type, card.front, card.back, card.due])).toEqual([["basic", "sun", "star", "2024-05-10"], ["basic", "earth", "planet", "2024-05-10"]]);
  });

  it("resets Anki cards and keeps a cloze card's converted text", () => {
    const anki = source(previewFromAnki({ decks: [{ name: "Geo", cards: [{ type: "cloze", front: "{{c1::Paris}}", back: "", text: "{{Paris}}", tags: [] }] }] }, READ_AT));
    const { deck, toast } = added(addToNewDeck(freshAppData(), anki, [0], "", NOW));
    expect(toast).toBe("Added 1 card");
    expect(deck.cards[0]).toMatchObject({ type: "cloze", text: "{{Paris}}", due: "2024-05-10", dueDate: NOW.getTime() });
  });

  it("refuses an empty selection and shares nothing between two adds of the same source", () => {
    const file = source(previewFromDeckFile(studiedFile, READ_AT));
    expect(addToNewDeck(freshAppData(), file, [], "x", NOW)).toEqual({ ok: false, message: "Select at least one card" });
    expect(addToNewDeck(freshAppData(), file, [7, -1], "x", NOW)).toEqual({ ok: false, message: "Select at least one card" });
    const first = added(addToNewDeck(freshAppData(), file, [0], "", NOW)).deck.cards[0]!;
    const second = added(addToNewDeck(freshAppData(), file, [0], "", NOW)).deck.cards[0]!;
    first.tags.push("changed");
    first.options![0] = "changed";
    expect(second).toMatchObject({ tags: ["x"], options: ["a", "b", "c", "d"] });
    expect(second.id).not.toBe(first.id);
  });
});

describe("adding to an existing deck", () => {
  it("appends the cards, even when equal ones are there already, and reuses the other decks", () => {
    const target = testDeck({ cards: [testCard({ front: "sun", back: "star" })] });
    const other = testDeck();
    const data = withDecks(other, target);
    const csv = source(previewFromCsv("sun,star\nmoon,satellite", READ_AT));
    const review = { ...startReview(csv), target: target.id };
    const { deck, data: after, toast } = added(addSelectedCards(data, csv, review, NOW));
    expect(toast).toBe("Added 2 cards");
    expect(deck.cards.map((card) => card.front)).toEqual(["sun", "sun", "moon"]);
    expect(after.decks[0]).toBe(other);
    expect(data.decks[1]!.cards).toHaveLength(1);
  });

  it("reports a deck that vanished", () => {
    const csv = source(previewFromCsv("sun,star\nmoon,satellite", READ_AT));
    expect(addToExistingDeck(withDecks(), csv, [0], "gone", NOW)).toEqual({ ok: false, message: "Deck not found" });
  });

  it("adds to a new deck when the review's target says so", () => {
    const csv = source(previewFromCsv("sun,star\nmoon,satellite", READ_AT));
    const { data } = added(addSelectedCards(withDecks(testDeck()), csv, startReview(csv), NOW));
    expect(data.decks.map((deck) => deck.name)).toEqual([expect.any(String), "CSV import"]);
  });
});
