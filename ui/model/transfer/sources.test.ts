import { describe, expect, it } from "vitest";
import { isInDropZone, droppedFileKind, previewFromDroppedText } from "./drop";
import { previewFromAnki, previewFromCsv, previewFromDeckFile, type SourceRead } from "./sources";

const NOW = new Date(2024, 4, 10, 15, 30);
const source = (read: SourceRead) => {
  if (!read.ok) throw new Error(read.message);
  return read.source;
};
const message = (read: SourceRead) => (read.ok ? null : read.message);

describe("previewFromCsv", () => {
  it("names the source and keeps raw cards only for the typed layout", () => {
    expect(source(previewFromCsv("Front,Back\nsun,star", NOW))).toEqual({
      kind: "csv", sourceName: "CSV import", previews: [{ front: "sun", back: "star", tags: [] }], rawCards: null, deckLook: null,
    });
    expect(source(previewFromCsv("Type,Front\ncloze,{{a}}", NOW)).rawCards).toHaveLength(1);
  });

  it.each(["front,back", "Term;Definition\na;b", "", "Type,Front\nbasic,"])("finds no cards in %j", (text) => {
    expect(message(previewFromCsv(text, NOW))).toBe("No cards found - check Front,Back column format");
  });
});

describe("previewFromAnki", () => {
  const cards = [
    { type: "cloze", front: "{{c1::Seine::river}} flows", back: "extra", text: "{{Seine}} flows", tags: ["geo"] },
    { type: "reverse", front: "rouge", back: "red", text: null, tags: [] },
    { type: "note", front: "odd", back: "", text: null, tags: ["a", 3] },
  ];

  it("takes every card of every deck, cloze previews showing the converted text", () => {
    const read = source(previewFromAnki({ decks: [{ name: "French", cards: cards.slice(0, 2) }, { name: "More", cards: [cards[2], 7] }] }, NOW));
    expect(read.sourceName).toBe("French");
    expect(read.previews).toEqual([
      { front: "{{Seine}} flows", back: "extra", tags: ["geo"] },
      { front: "rouge", back: "red", tags: [] },
      { front: "odd", back: "", tags: ["a"] },
    ]);
    expect(read.rawCards!.map((card) => [card.type, card.text])).toEqual([["cloze", "{{Seine}} flows"], ["reverse", undefined], ["basic", undefined]]);
    expect(read.rawCards![0]).toMatchObject({ due: "2024-05-10", reps: 0, interval: 1 });
  });

  it("names the source after the first deck, cut to 50 characters, or Anki import", () => {
    expect(source(previewFromAnki({ decks: [{ name: "🧠".repeat(60), cards }] }, NOW)).sourceName).toBe("🧠".repeat(50));
    expect(source(previewFromAnki({ decks: [{ name: "", cards }] }, NOW)).sourceName).toBe("Anki import");
  });

  it.each([
    ["the reader's error, capitalised", { error: "not a valid zip: bad header" }, "Not a valid zip: bad header"],
    ["a cancelled dialog", { error: "cancelled" }, "Cancelled"],
    ["no cards", { decks: [{ name: "Empty", cards: [] }] }, "No cards found in .apkg"],
    ["no decks", { decks: [] }, "No cards found in .apkg"],
    ["a record of another shape", { decks: "x" }, "Failed to parse Anki deck"],
    ["no record", null, "Failed to parse Anki deck"],
  ])("reports %s", (_name, result, text) => {
    expect(message(previewFromAnki(result, NOW))).toBe(text);
  });
});

describe("previewFromDeckFile", () => {
  const file = (fields: object) => JSON.stringify({ name: "Biology", emoji: "🧬", colour: "#123456", ...fields });

  it("previews each card by its first non-empty question text and keeps the deck's look", () => {
    const read = source(previewFromDeckFile(file({ cards: [
      { type: "mc", front: "", question: "Which?", back: "B", tags: ["t"] },
      { type: "tf", statement: "S" },
      { type: "cloze", text: "{{x}}" },
      { front: "" },
    ] }), NOW));
    expect(read.previews).toEqual([
      { front: "Which?", back: "B", tags: ["t"] },
      { front: "S", back: "", tags: [] },
      { front: "{{x}}", back: "", tags: [] },
      { front: "", back: "", tags: [] },
    ]);
    expect(read).toMatchObject({ kind: "kivora", sourceName: "Biology", deckLook: { emoji: "🧬", colour: "#123456" } });
  });

  it.each([
    ["text that is not JSON", "{", "Not a valid Kivora file"],
    ["a file without a name", JSON.stringify({ cards: [{}] }), "Not a valid Kivora deck file"],
    ["a file without cards", file({ cards: [] }), "No cards found in file"],
    ["a card list of no objects", file({ cards: [1, null] }), "No cards found in file"],
  ])("reports %s", (_name, text, expected) => {
    expect(message(previewFromDeckFile(text, NOW))).toBe(expected);
  });
});

describe("dropped files", () => {
  it.each([
    ["/home/u/deck.kivora", "kivora"],
    ["/home/u/notes.TSV", "tsv"],
    ["C:\\x\\Spanish.apkg", "apkg"],
    ["list.csv", "csv"],
    ["/home/u/archive.zip", null],
    ["/home/u/deck.colpkg", null],
    ["/home/u.csv/readme", null],
    ["csv", null],
  ])("%s is %s", (path, kind) => {
    expect(droppedFileKind(path)).toBe(kind);
  });

  it("hit-tests the position in CSS pixels", () => {
    const zone = { left: 100, top: 200, right: 300, bottom: 260 };
    expect(isInDropZone(zone, 400, 460, 2)).toBe(true);
    expect(isInDropZone(zone, 200, 230, 2)).toBe(false);
    expect(isInDropZone(zone, 200, 230, 1)).toBe(true);
    expect(isInDropZone(zone, 301, 230, 1)).toBe(false);
  });

  it("reads dropped text by its kind, and an unreadable file as a failure", () => {
    expect(message(previewFromDroppedText("csv", null, NOW))).toBe("Failed to read file");
    expect(source(previewFromDroppedText("tsv", "Term\tb\nc, d\te", NOW)).previews).toEqual([{ front: "c, d", back: "e", tags: [] }]);
    expect(source(previewFromDroppedText("kivora", '{"name":"N","cards":[{"front":"q"}]}', NOW)).kind).toBe("kivora");
  });
});
