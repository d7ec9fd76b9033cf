// Every card type leaves through each export and comes back through the import
// with its content intact.
import { describe, expect, it } from "vitest";
import { emptyEditorValues, type CardEditorValues } from "../cards/editor-values";
import { validateCardFields } from "../cards/validate";
import { cardFromFields } from "../decks/edit";
import { testDeck } from "../decks/test-decks";
import type { Card, CardType } from "../types";
import { readDeckFile, writeDeckFile } from "./deck-file";
import { parseDelimitedText } from "./delimited-cards";
import { cardsToDelimitedText } from "./export-columns";

const NOW = new Date(2024, 4, 10, 15, 30);
const IMAGE = "data:image/png;base64,iVBORw0KGgo=";

/** A card as the deck screen's editor saves it. */
function edited(type: CardType, values: Partial<CardEditorValues>): Card {
  const checked = validateCardFields(type, { ...emptyEditorValues(type), ...values });
  if (!checked.ok) throw new Error(checked.error);
  return cardFromFields(checked.fields, NOW);
}

const CARDS: Card[] = [
  edited("basic", { front: 'He said "hi", then left', back: "two\nlines; and, commas\tand a tab", tags: ["renal", "high yield"] }),
  edited("reverse", { front: "rouge", back: "red" }),
  edited("cloze", { text: "{{c1::Paris}} is the capital of {{France}}", tags: ["geo"] }),
  edited("mc", { question: "Which is prime?", options: ["4", "6, maybe", '"7"', "9"], correctAnswer: "C" }),
  edited("tf", { statement: "The sun is cold", tfAnswer: false }),
  edited("tf", { statement: "Water is wet", tfAnswer: true }),
  edited("code", { code: 'def f(x):\n\treturn "x" + x\n', explanation: "Adds x", language: "Python" }),
  edited("image", { image: IMAGE, caption: "A cell, stained" }),
  edited("image", { image: IMAGE, caption: "" }),
];

const PROGRESS = ["id", "createdAt", "due", "dueDate", "interval", "ease", "reps", "correctCount", "ratings"];
const content = (card: Partial<Card>) =>
  Object.fromEntries(Object.entries(card).filter(([member, value]) => !PROGRESS.includes(member) && value !== undefined));

describe("round trips", () => {
  it.each([
    ["CSV", ","],
    ["TSV", "\t"],
  ] as const)("%s export reads back with every field of every type", (_name, delimiter) => {
    const studied = CARDS.map((card) => ({ ...card, reps: 3, interval: 9, due: "2024-05-19" }));
    const found = parseDelimitedText(cardsToDelimitedText(studied, delimiter, "Deck, with comma"), NOW)!;
    const back = found.rawCards!.map(content);
    // The import also writes the option's index beside the letter.
    expect(back).toEqual(CARDS.map((card) => (card.type === "mc" ? { ...content(card), correct: 2 } : content(card))));
    expect(found.rawCards!.every((card) => card.reps === 0 && card.due === "2024-05-10")).toBe(true);
  });

  it("deck file reads back every member, progress included, apart from the id", () => {
    const cards = CARDS.map((card, index) => ({ ...card, reps: index, stability: 4.5, fsrsDifficulty: 6, lastReview: "2024-05-01", flagged: true, extra: [1] }));
    const deck = testDeck({ name: "Full", subject: "All types", cards });
    const read = readDeckFile(writeDeckFile(deck, NOW), NOW);
    if (!read.ok) throw new Error(read.message);
    expect(read.deck).toMatchObject({ name: "Full", subject: "All types", emoji: deck.emoji, colour: deck.colour, iconColor: deck.iconColor });
    expect(read.deck.cards).toEqual(cards.map((card) => {
      const rest: Partial<Card> = { ...card };
      delete rest.id;
      return rest;
    }));
  });
});
