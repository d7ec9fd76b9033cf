import { describe, expect, it } from "vitest";
import { freshAppData } from "../defaults";
import type { Deck } from "../types";
import { testCard } from "../cards/test-cards";
import { withDeckAdded, withDeckRemoved, withDeckReplaced } from "./document";
import { cutDeckName, deckFormSubmittable, deckFormValues, deckNameCounter, deckScreenFormValues } from "./edit";
import { decksTotals } from "./sort";
import { deckAccuracyLabel, duePillLabel, noDecksMatchTitle, pickerEmptyText, streakTitle, studyButtonLabel } from "./texts";
import { testDeck } from "./test-decks";

const TODAY = "2024-05-10";

describe("decks screen figures and texts", () => {
  it("counts decks, cards and due cards over every deck, a deck without a card list counting none", () => {
    const decks = [
      testDeck({ cards: [testCard({ due: null }), testCard({ due: "2024-05-10" }), testCard({ due: "2024-05-11" })] }),
      testDeck({ cards: [] }),
      testDeck({ cards: undefined as unknown as Deck["cards"] }),
      testDeck({ cards: [testCard({ due: "" }), testCard({ due: "2023-01-01" })] }),
    ];
    expect(decksTotals(decks, TODAY)).toEqual({ decks: 4, cards: 5, due: 4 });
    expect(decksTotals([], TODAY)).toEqual({ decks: 0, cards: 0, due: 0 });
  });

  it.each([
    [duePillLabel(0), "CAUGHT UP"],
    [duePillLabel(12), "12 DUE"],
    [studyButtonLabel(0), "Review"],
    [studyButtonLabel(1), "Study"],
    [streakTitle(4), "4 day deck streak"],
    [deckAccuracyLabel(null, "list"), ""],
    [deckAccuracyLabel(null, "grid"), ""],
    [deckAccuracyLabel(0, "list"), "0%"],
    [deckAccuracyLabel(82, "grid"), "82% accuracy"],
    [noDecksMatchTitle("bio "), 'No results for "bio "'],
    [pickerEmptyText(false, ""), "No other decks available. Create a new deck first."],
    [pickerEmptyText(true, "zz"), 'No decks match "zz"'],
  ])("%j", (text, expected) => {
    expect(text).toBe(expected);
  });
});

describe("deck dialogs", () => {
  it("cuts the name field at 50 characters without splitting an emoji, and counts characters", () => {
    const fifty = "🧠".repeat(50);
    expect(cutDeckName(fifty)).toBe(fifty);
    expect(cutDeckName(`${fifty}x`)).toBe(fifty);
    expect(cutDeckName(" a ")).toBe(" a ");
    expect(deckNameCounter(fifty)).toBe("50 / 50");
    expect(deckNameCounter("")).toBe("0 / 50");
  });

  it("takes a submit only with a name that is not blank", () => {
    expect(deckFormSubmittable({ name: " \t " })).toBe(false);
    expect(deckFormSubmittable({ name: " x" })).toBe(true);
  });

  it("keeps an older deck's emoji in the decks screen's dialog and shows the default icon in the deck screen's", () => {
    const legacy = testDeck({ emoji: "🫀", iconColor: undefined, subject: undefined });
    expect(deckFormValues(legacy)).toMatchObject({ emoji: "🫀", iconColor: "#ffffff", subject: "" });
    expect(deckScreenFormValues(legacy).emoji).toBe("brain");
    expect(deckScreenFormValues(testDeck({ emoji: "mappin" })).emoji).toBe("mappin");
    // A made-up lower-case name is not one of the icons either.
    expect(deckScreenFormValues(testDeck({ emoji: "dragon" })).emoji).toBe("brain");
  });
});

describe("document changes of whole decks", () => {
  const [a, b, c] = [testDeck({ name: "A" }), testDeck({ name: "B" }), testDeck({ name: "C" })];
  const data = { ...freshAppData(), decks: [a, b] };

  it("adds, replaces and removes decks without touching the document given or the other decks", () => {
    const added = withDeckAdded(data, c);
    expect(added.decks).toEqual([a, b, c]);
    const renamed = { ...a, name: "A2" };
    const replaced = withDeckReplaced(added, renamed);
    expect(replaced.decks[0]).toBe(renamed);
    expect(replaced.decks[1]).toBe(b);
    const removed = withDeckRemoved(replaced, b.id);
    expect(removed.decks.map((deck) => deck.name)).toEqual(["A2", "C"]);
    expect(removed.settings).toBe(data.settings);
    expect(data.decks).toEqual([a, b]);
    expect(added.decks.map((deck) => deck.name)).toEqual(["A", "B", "C"]);
  });

  it("returns the same document when the deck is missing or unchanged", () => {
    expect(withDeckReplaced(data, testDeck())).toBe(data);
    expect(withDeckReplaced(data, a)).toBe(data);
    expect(withDeckRemoved(data, "missing")).toBe(data);
  });
});
