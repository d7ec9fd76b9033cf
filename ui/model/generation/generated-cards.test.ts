import { describe, expect, it } from "vitest";
import { freshAppData } from "../defaults";
import { testDeck } from "../decks/test-decks";
import { cardFaceHtml } from "../cards/faces";
import { addGeneratedCards, type GeneratedAddOutcome } from "./add";
import { codeLanguage, generatedSides, readGeneratedCards, saveGeneratedCard, type GeneratedCard } from "./generated-cards";

const NOW = new Date(2024, 4, 10, 15, 30);
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const GOOD: GeneratedCard[] = [
  { type: "basic", front: "Mitochondria", back: "Makes ATP" },
  { type: "reverse", front: "Osmosis", back: "Water crossing a membrane" },
  { type: "cloze", text: "The {{c1::nucleus}} holds the {{DNA}}" },
  { type: "tf", statement: "Plant cells have walls", answer: true },
  { type: "mc", question: "Which makes ATP?", options: ["Golgi", "Lysosome", "Mitochondrion", "Vacuole"], answer: 2 },
  { type: "code", question: "def area(r):\n    return 3.14 * r ** 2", answer: "Area of a circle", language: "python" },
];

const OLD_CARD = {
  id: "old",
  type: "basic" as const,
  front: "Old",
  back: "Card",
  tags: [],
  createdAt: "2024-01-01T00:00:00.000Z",
  interval: 1,
  ease: 2.5,
  reps: 3,
  correctCount: 2,
  ratings: [4],
};

describe("reading the service's cards", () => {
  it("keeps every valid card in the order received, trimmed, with the language from the editor's list", () => {
    const padded = GOOD.map((card) => (card.type === "basic" ? { ...card, front: "  Mitochondria \n" } : card));
    const cards = readGeneratedCards(padded);
    expect(cards.map((card) => card.type)).toEqual(["basic", "reverse", "cloze", "tf", "mc", "code"]);
    expect(cards[0]).toEqual({ type: "basic", front: "Mitochondria", back: "Makes ATP" });
    expect(cards[5]).toMatchObject({ language: "Python" });
  });

  it.each([
    ["not an array", { cards: [] }],
    ["null", null],
    ["a string", "basic"],
  ])("gives no cards for %s", (_what, value) => {
    expect(readGeneratedCards(value)).toEqual([]);
  });

  it.each<[string, unknown]>([
    ["an unknown type", { type: "image", front: "x", back: "y" }],
    ["no type", { front: "x", back: "y" }],
    ["a basic card with a blank front", { type: "basic", front: "  ", back: "y" }],
    ["a basic card with a number for a front", { type: "basic", front: 4, back: "y" }],
    ["a cloze text without a blank", { type: "cloze", text: "The nucleus holds DNA" }],
    ["a cloze text with only an opening pair", { type: "cloze", text: "The {{nucleus holds DNA" }],
    ["a cloze text whose only blank is empty", { type: "cloze", text: "The {{ }} holds DNA" }],
    ["a true/false answer that is a string", { type: "tf", statement: "S", answer: "true" }],
    ["a statement that is blank", { type: "tf", statement: "", answer: false }],
    ["three options", { type: "mc", question: "Q", options: ["a", "b", "c"], answer: 0 }],
    ["five options", { type: "mc", question: "Q", options: ["a", "b", "c", "d", "e"], answer: 4 }],
    ["a blank option", { type: "mc", question: "Q", options: ["a", " ", "c", "d"], answer: 0 }],
    ["a right option out of range", { type: "mc", question: "Q", options: ["a", "b", "c", "d"], answer: 4 }],
    ["a right option that is not whole", { type: "mc", question: "Q", options: ["a", "b", "c", "d"], answer: 1.5 }],
    ["a right option given as a letter", { type: "mc", question: "Q", options: ["a", "b", "c", "d"], answer: "B" }],
    ["code without code", { type: "code", question: " ", answer: "explains", language: "Go" }],
    ["an array element", ["basic", "x", "y"]],
  ])("skips %s and keeps the cards around it", (_what, bad) => {
    const cards = readGeneratedCards([GOOD[0], bad, GOOD[3]]);
    expect(cards.map((card) => card.type)).toEqual(["basic", "tf"]);
  });
});

describe("the review list's sides", () => {
  it.each<[GeneratedCard, string, string]>([
    [GOOD[0]!, "Mitochondria", "Makes ATP"],
    [GOOD[1]!, "Osmosis", "Water crossing a membrane"],
    [GOOD[2]!, "The _____ holds the _____", "nucleus, DNA"],
    [{ type: "cloze", text: "A {{c2:: spaced answer }} here" }, "A _____ here", "spaced answer"],
    [GOOD[3]!, "Plant cells have walls", "True"],
    [{ type: "tf", statement: "S", answer: false }, "S", "False"],
    [GOOD[4]!, "Which makes ATP?", "Mitochondrion"],
    [GOOD[5]!, "def area(r):\n    return 3.14 * r ** 2", "Area of a circle"],
  ])("%o shows %j and %j", (card, question, answer) => {
    expect(generatedSides(card)).toEqual({ question, answer });
  });
});

describe("the inline editor's save", () => {
  it.each<[GeneratedCard, string]>([
    [{ type: "basic", front: " ", back: "B" }, "Front field is required"],
    [{ type: "cloze", text: "" }, "Text is required"],
    [{ type: "cloze", text: "no blank here" }, "Add at least one {{cloze}} blank"],
    [{ type: "mc", question: "Q", options: ["a", "", "c", "d"], answer: 0 }, "All four options are required"],
    [{ type: "mc", question: " ", options: ["a", "b", "c", "d"], answer: 0 }, "Question is required"],
    [{ type: "tf", statement: "  ", answer: true }, "Statement is required"],
    [{ type: "code", question: "", answer: "x", language: "C" }, "Code is required"],
  ])("refuses %o with the editors' message", (card, error) => {
    expect(saveGeneratedCard(card)).toEqual({ ok: false, error });
  });

  it("stores the edited copy trimmed", () => {
    expect(saveGeneratedCard({ type: "mc", question: " Q ", options: [" a", "b ", "c", "d"], answer: 1 })).toEqual({
      ok: true,
      card: { type: "mc", question: "Q", options: ["a", "b", "c", "d"], answer: 1 },
    });
  });
});

it.each([
  ["Python", "Python"],
  ["python", "Python"],
  ["  c++ ", "C++"],
  ["js", "JavaScript"],
  ["", "JavaScript"],
  ["COBOL", "Other"],
])("the code language %j is stored as %j", (given, stored) => {
  expect(codeLanguage(given)).toBe(stored);
});

describe("adding the generated cards", () => {
  const added = (outcome: GeneratedAddOutcome) => {
    if (!outcome.ok) throw new Error(outcome.message);
    return { ...outcome, deck: outcome.data.decks.find((deck) => deck.id === outcome.deckId)! };
  };

  it("makes new cards due today with the members of each type", () => {
    const { deck, toast } = added(addGeneratedCards(freshAppData(), GOOD, "new", "Biology", NOW));
    expect(toast).toBe("Added 6 cards");
    expect(deck.cards).toHaveLength(6);
    for (const card of deck.cards) {
      expect(card.id).toMatch(UUID);
      expect(card).toMatchObject({ tags: [], interval: 1, ease: 2.5, reps: 0, correctCount: 0, due: "2024-05-10", dueDate: NOW.getTime(), ratings: [], createdAt: NOW.toISOString() });
      expect(card).not.toHaveProperty("stability");
    }
    const [basic, reverse, cloze, tf, mc, code] = deck.cards;
    expect(basic).toMatchObject({ type: "basic", front: "Mitochondria", back: "Makes ATP" });
    expect(reverse).toMatchObject({ type: "reverse", front: "Osmosis", back: "Water crossing a membrane" });
    expect(cloze).toMatchObject({ type: "cloze", text: "The {{c1::nucleus}} holds the {{DNA}}", back: "" });
    expect(cloze!.front).toBe(cloze!.text);
    expect(tf).toMatchObject({ type: "tf", front: "Plant cells have walls", statement: "Plant cells have walls", answer: true, back: "True" });
    expect(mc).toMatchObject({ type: "mc", front: "Which makes ATP?", question: "Which makes ATP?", correctAnswer: "C", back: "Mitochondrion" });
    expect(mc!.options).toEqual(["Golgi", "Lysosome", "Mitochondrion", "Vacuole"]);
    // The code is the front, which the code view and the faces show; the explanation is the back.
    expect(code).toMatchObject({ type: "code", front: "def area(r):\n    return 3.14 * r ** 2", back: "Area of a circle", language: "Python" });
    expect(cardFaceHtml(code!, "front")).toContain("def area(r):");
  });

  it.each([
    ["", "AI Generated"],
    ["   ", "AI Generated"],
    ["  Cells ", "Cells"],
    ["x".repeat(80), "x".repeat(50)],
  ])("a new deck named %j is called %j, with the default look", (typed, name) => {
    const { deck } = added(addGeneratedCards(freshAppData(), GOOD.slice(0, 1), "new", typed, NOW));
    expect(deck).toMatchObject({ name, emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0", createdAt: NOW.toISOString(), lastStudied: null, streak: 0 });
  });

  it("appends to an existing deck after its cards, and refuses a deck that is gone", () => {
    const existing = testDeck({ cards: [{ ...OLD_CARD }] });
    const other = testDeck();
    const data = { ...freshAppData(), decks: [existing, other] };
    const { deck, toast, data: next } = added(addGeneratedCards(data, GOOD.slice(3, 4), existing.id, "ignored", NOW));
    expect(toast).toBe("Added 1 card");
    expect(deck.cards.map((card) => card.front)).toEqual(["Old", "Plant cells have walls"]);
    expect(next.decks).toHaveLength(2);
    expect(next.decks[1]).toBe(other);
    expect(addGeneratedCards(data, GOOD, "deck-gone", "", NOW)).toEqual({ ok: false, message: "Deck not found" });
  });
});

