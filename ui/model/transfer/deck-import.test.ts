import { describe, expect, it } from "vitest";
import { freshAppData } from "../defaults";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { cardsToDelimitedText } from "../formats/export-columns";
import type { AppData } from "../types";
import { importIntoDeck, type DeckImportOutcome, type DeckImportSource } from "./deck-import";

const NOW = new Date(2024, 4, 10, 15, 30);
const existing = testCard({ front: "old" });
const data: AppData = { ...freshAppData(), decks: [testDeck({ id: "other" }), testDeck({ id: "deck", cards: [existing] })] };

const imported = (source: DeckImportSource) => {
  const outcome = importIntoDeck(data, "deck", source, NOW);
  if (!outcome.ok) throw new Error(String(outcome.message));
  expect(outcome.data.decks[0]).toBe(data.decks[0]);
  const cards = outcome.data.decks[1]!.cards;
  expect(cards[0]).toBe(existing);
  return { cards: cards.slice(1), toast: outcome.toast };
};
const message = (source: DeckImportSource, deckId = "deck"): string | null => {
  const outcome: DeckImportOutcome = importIntoDeck(data, deckId, source, NOW);
  return outcome.ok ? "imported" : outcome.message;
};
const undated = { due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], createdAt: NOW.toISOString() };

describe("deck screen import of delimited text", () => {
  it("honours quotes, strips one matching pair, keeps apostrophes, and makes undated basic cards of every row with a front", () => {
    const text = "Front,Back\r\n\"a, b\",\"say \"\"hi\"\"\"\r\n'quoted','x'\r\ndon't, it's\r\n,no front\r\nalone\r\n";
    const { cards, toast } = imported({ kind: "csv", text });
    expect(toast).toBe("4 cards imported");
    expect(cards.map((card) => [card.front, card.back])).toEqual([["Front", "Back"], ["a, b", 'say "hi"'], ["quoted", "x"], ["don't", "it's"]]);
    for (const card of cards) {
      expect(card).toMatchObject({ type: "basic", tags: [], ...undated });
      expect(card).not.toHaveProperty("dueDate");
    }
  });

  it.each([
    ["tabs", "sol\tsun, star\nluna\tmoon", [["sol", "sun, star"], ["luna", "moon"]]],
    ["semicolons", "sol;sun, star\nluna;moon", [["sol", "sun, star"], ["luna", "moon"]]],
    ["commas, after blank lines", "\r\n  \r\nsol,sun star\r\nluna,moon", [["sol", "sun star"], ["luna", "moon"]]],
  ])("picks the delimiter from the first line: %s", (_name, text, pairs) => {
    expect(imported({ kind: "csv", text }).cards.map((card) => [card.front, card.back])).toEqual(pairs);
  });

  it("reads Kivora's own export by its columns, keeping each card's type", () => {
    const exported = [
      testCard({ type: "cloze", text: "{{a}} b", front: "{{a}} b", back: "" }),
      testCard({ type: "code", front: "x = 1\ny = 2", back: "two", language: "Python", reps: 4, due: "2024-06-01" }),
    ];
    const { cards, toast } = imported({ kind: "csv", text: cardsToDelimitedText(exported, ",") });
    expect(toast).toBe("2 cards imported");
    expect(cards[0]).toMatchObject({ type: "cloze", text: "{{a}} b", front: "{{a}} b", back: "", ...undated });
    expect(cards[1]).toMatchObject({ type: "code", front: "x = 1\ny = 2", back: "two", language: "Python", ...undated });
  });

  it.each(["", "\n\n", "only\none", ",x\n,y"])("finds no valid rows in %j", (text) => {
    expect(message({ kind: "csv", text })).toBe("No valid rows found");
  });
});

describe("deck screen import of a deck file", () => {
  it("appends every card with a new id, its progress and a normalised type", () => {
    const text = JSON.stringify({ cards: [{ id: "x", type: "Odd", front: "q", back: "a", tags: [], reps: 3, due: "2024-06-01" }, 5, null] });
    const { cards, toast } = imported({ kind: "kivora", text });
    expect(toast).toBe("1 card imported");
    expect(cards[0]).toMatchObject({ type: "basic", front: "q", reps: 3, due: "2024-06-01" });
    expect(cards[0]!.id).not.toBe("x");
    expect(imported({ kind: "kivora", text: '{"cards":[]}' }).toast).toBe("0 cards imported");
  });

  it.each(["not json", '{"name":"x"}', "[]"])("refuses %j", (text) => {
    expect(message({ kind: "kivora", text })).toBe("Not a valid Kivora deck file");
  });
});

describe("deck screen import of an Anki package", () => {
  const result = {
    decks: [{ name: "Geo", cards: [
      { type: "cloze", front: "{{c1::Paris}} is big", back: "extra", text: "{{Paris}} is big", tags: ["geo"] },
      { type: "reverse", front: "rouge", back: "red", text: null, tags: [] },
      { type: "basic", front: "", back: "x", text: null, tags: [] },
    ] }],
  };

  it("appends each note as an undated basic card with its first two fields and tags", () => {
    const { cards, toast } = imported({ kind: "anki", result });
    expect(toast).toBe("Imported 2 cards");
    expect(cards.map((card) => [card.type, card.front, card.back, card.tags])).toEqual([["basic", "{{c1::Paris}} is big", "extra", ["geo"]], ["basic", "rouge", "red", []]]);
    expect(cards[0]).toMatchObject(undated);
    expect(cards[0]).not.toHaveProperty("text");
  });

  it.each([
    ["a cancelled dialog says nothing", { error: "cancelled" }, null],
    ["a package without a database", { error: "No collection database found in apkg" }, "Not a valid Anki deck file"],
    ["any other failure", { error: "Not a valid zip: bad header" }, "Import failed: Not a valid zip: bad header"],
    ["a record of another shape", 42, "Import failed: Failed to parse Anki deck"],
  ])("%s", (_name, outcome, expected) => {
    expect(message({ kind: "anki", result: outcome })).toBe(expected);
  });
});

it("reports a deck that is gone", () => {
  expect(message({ kind: "csv", text: "a,b" }, "gone")).toBe("Deck not found");
});
