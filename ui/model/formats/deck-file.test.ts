import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { readDeckFile, readDeckFileCards, writeDeckFile } from "./deck-file";

const NOW = new Date("2024-05-10T13:30:00.000Z");

describe("writeDeckFile", () => {
  it("writes the deck's look and cards in order, indented, leaving out absent members and keeping nulls", () => {
    const card = testCard({ front: "Q", due: null, stability: 3.2 });
    const deck = testDeck({ name: "Renal", description: "kidneys", lastStudied: "1715000000000", streak: 3, accuracyHistory: [80], cards: [card] });
    const text = writeDeckFile(deck, NOW);
    const file = JSON.parse(text);
    expect(Object.keys(file)).toEqual(["version", "name", "emoji", "iconColor", "colour", "description", "createdAt", "exportedAt", "cardCount", "cards"]);
    expect(file).toMatchObject({ version: 1, name: "Renal", exportedAt: NOW.toISOString(), cardCount: 1 });
    expect(file.cards).toEqual([card]);
    expect(text).toContain('\n  "name": "Renal"');
    expect(text).toContain('"due": null');
  });
});

describe("readDeckFile", () => {
  it.each([
    ["not JSON", "{name:", "Not a valid Kivora file"],
    ["empty text", "", "Not a valid Kivora file"],
    ["a list, not an object", "[]", "Not a valid Kivora deck file"],
    ["null", "null", "Not a valid Kivora deck file"],
    ["no name", '{"cards":[]}', "Not a valid Kivora deck file"],
    ["blank name", '{"name":"  ","cards":[]}', "Not a valid Kivora deck file"],
    ["name not text", '{"name":5,"cards":[]}', "Not a valid Kivora deck file"],
    ["cards not a list", '{"name":"x","cards":{}}', "Not a valid Kivora deck file"],
  ])("refuses %s", (_name, text, message) => {
    expect(readDeckFile(text, NOW)).toEqual({ ok: false, message });
  });

  it("takes the deck's look when it is text", () => {
    const read = readDeckFile('{"name":"Bio","emoji":"🧬","iconColor":7,"colour":"#123456","subject":"Cells","cards":[]}', NOW);
    expect(read).toEqual({ ok: true, deck: { name: "Bio", emoji: "🧬", colour: "#123456", subject: "Cells", cards: [] } });
  });

  it("skips entries that are not objects, gives wrong members their defaults and keeps unknown ones", () => {
    const cards = [
      null, 3, "card", [],
      { id: "old", type: "Flashcard", front: 42, back: "b", tags: "x", interval: "7", ease: null, reps: -1, correctCount: 2, ratings: [4, "5", 1], createdAt: 0, extra: { kept: true } },
      { type: "MC", options: ["a", 2, null, "d"], correctAnswer: "c", correct: "2", due: "tomorrow", dueDate: "x", stability: null, fsrsDifficulty: "hard", lastReview: "2024-05-01", flagged: "yes", text: 1 },
      { type: "mc", correctAnswer: "E", options: "a|b" },
      {},
    ];
    const read = readDeckFile(JSON.stringify({ name: "Deck", cards }), NOW);
    if (!read.ok) throw new Error(read.message);
    const [first, second, third, empty] = read.deck.cards;
    expect(read.deck.cards).toHaveLength(4);
    expect(first).toEqual({
      type: "basic", front: "", back: "b", tags: [], interval: 1, ease: 2.5, reps: 0, correctCount: 2, ratings: [4, 1],
      createdAt: NOW.toISOString(), extra: { kept: true },
    });
    expect(second).toEqual({
      type: "mc", options: ["a", "", "", "d"], correctAnswer: "C", stability: null, lastReview: "2024-05-01",
      front: "", back: "", tags: [], ratings: [], interval: 1, ease: 2.5, reps: 0, correctCount: 0, createdAt: NOW.toISOString(),
    });
    expect(third).not.toHaveProperty("correctAnswer");
    expect(third).not.toHaveProperty("options");
    expect(empty).toMatchObject({ type: "basic", front: "", back: "", tags: [] });
  });

  it("the deck screen's reading needs only the card list", () => {
    expect(readDeckFileCards('{"cards":[{"front":"Q","type":"odd"}]}', NOW)).toMatchObject({ ok: true, cards: [{ front: "Q", type: "basic" }] });
    for (const text of ["nope", "[]", '{"name":"x"}']) {
      expect(readDeckFileCards(text, NOW)).toEqual({ ok: false, message: "Not a valid Kivora deck file" });
    }
  });
});
