import { describe, expect, it } from "vitest";
import type { Card, Deck } from "../types";
import { testCard } from "../cards/test-cards";
import { activeFilterChips, filterCards, isCardFilterActive, NO_CARD_FILTER, selectionAfterRemoval, selectionInList, type CardFilter } from "./card-filter";
import { pickerDecks } from "./picker";
import { relativeStudyLabel } from "./relative-time";
import { filterDecks, sortDecks, visibleDecks, type DeckSort } from "./sort";
import { testDeck } from "./test-decks";

const TODAY = "2024-05-10";
const names = (decks: readonly Deck[]) => decks.map((deck) => deck.name);
const ids = (cards: readonly Card[]) => cards.map((card) => card.id);

describe("decks screen list", () => {
  const due = (n: number) => Array.from({ length: n }, () => testCard({ due: null }));
  const decks = [
    testDeck({ name: "beta", cards: [...due(1), testCard({ due: "2024-06-01" })], lastStudied: "1715000000000" }),
    testDeck({ name: "Alpha", cards: due(3), lastStudied: null, accuracyHistory: [90, 80] }),
    testDeck({ name: "gamma", cards: due(1), lastStudied: "1715300000000", accuracyHistory: [0] }),
    testDeck({ name: "Ärzte", cards: [], lastStudied: "not a number", accuracyHistory: [100, 100, 100, 100, 100, 10] }),
  ];

  it.each<[DeckSort, string[]]>([
    ["due", ["Alpha", "beta", "gamma", "Ärzte"]],
    ["recent", ["gamma", "beta", "Alpha", "Ärzte"]],
    ["az", ["Alpha", "Ärzte", "beta", "gamma"]],
    // A deck never studied ties with one at 0%, and both keep their stored order.
    ["accuracy", ["Alpha", "Ärzte", "beta", "gamma"]],
  ])("sorts by %s", (sort, order) => {
    expect(names(sortDecks(decks, sort, TODAY))).toEqual(order);
    expect(names(decks)).toEqual(["beta", "Alpha", "gamma", "Ärzte"]);
  });

  it("filters by name, case-insensitively, before sorting", () => {
    expect(names(filterDecks(decks, "A"))).toEqual(["beta", "Alpha", "gamma"]);
    expect(names(visibleDecks(decks, "AL", "due", TODAY))).toEqual(["Alpha"]);
    expect(filterDecks(decks, "zz")).toEqual([]);
    expect(filterDecks(decks, "")).toHaveLength(4);
  });

  it("lists every other deck in the picker, narrowed by its search", () => {
    expect(names(pickerDecks(decks, decks[1]!.id))).toEqual(["beta", "gamma", "Ärzte"]);
    expect(names(pickerDecks(decks, decks[1]!.id, " GAM "))).toEqual(["gamma"]);
  });
});

describe("relative study label", () => {
  const NOW = 1_715_000_000_000;
  const ago = (ms: number) => String(NOW - ms);
  const H = 3_600_000;
  it.each<[unknown, string]>([
    [null, ""],
    [undefined, ""],
    ["", ""],
    ["   ", ""],
    [true, ""],
    ["garbage", ""],
    [NOW - 3 * H, "3h ago"],
    [ago(0), "just now"],
    [ago(H - 1), "just now"],
    [ago(-5 * H), "just now"],
    [ago(H), "1h ago"],
    [ago(23 * H + 59 * 60_000), "23h ago"],
    [ago(24 * H), "yesterday"],
    [ago(47 * H), "yesterday"],
    [ago(48 * H), "2d ago"],
    [ago(400 * 24 * H), "400d ago"],
  ])("%s gives %j", (lastStudied, label) => {
    expect(relativeStudyLabel(lastStudied, NOW)).toBe(label);
  });
});

describe("deck screen card list", () => {
  const cards = [
    testCard({ id: "basic", front: "Renal tubule", back: "Nephron part", tags: ["Kidney"] }),
    testCard({ id: "cloze", type: "cloze", text: "The {{loop}} of Henle", front: "The {{loop}} of Henle", reps: 3, due: "2024-05-01" }),
    testCard({ id: "mc", type: "mc", question: "Which ion?", front: "Which ion?", back: "Sodium", reps: 2, due: "2024-06-01", fsrsDifficulty: 8 }),
    testCard({ id: "tf", type: "tf", statement: "Urea is filtered", front: "Urea is filtered", reps: 1, due: "2024-05-10", flagged: true }),
    testCard({ id: "untyped", type: undefined, front: "Plain", ratings: [0, 0, 0] }),
  ];
  const filter = (fields: Partial<CardFilter>): CardFilter => ({ ...NO_CARD_FILTER, ...fields });

  it.each<[Partial<CardFilter>, string[]]>([
    [{}, ["basic", "cloze", "mc", "tf", "untyped"]],
    [{ search: "  KIDNEY " }, ["basic"]],
    [{ search: "loop" }, ["cloze"]],
    [{ search: "sodium" }, ["mc"]],
    [{ search: "urea" }, ["tf"]],
    // a search never matches across two members
    [{ search: "tubule nephron" }, []],
    [{ types: ["basic"] }, ["basic", "untyped"]],
    [{ types: ["mc", "tf"] }, ["mc", "tf"]],
    [{ status: "due" }, ["basic", "cloze", "tf", "untyped"]],
    [{ status: "new" }, ["basic", "untyped"]],
    [{ status: "weak" }, ["mc", "untyped"]],
    [{ status: "flagged" }, ["tf"]],
    [{ search: "e", types: ["cloze", "tf", "mc"], status: "due" }, ["cloze", "tf"]],
  ])("%j", (fields, visible) => {
    expect(ids(filterCards(cards, filter(fields), TODAY))).toEqual(visible);
  });

  it("searches a changed card by its new texts", () => {
    const [card] = cards;
    expect(filterCards([card!], filter({ search: "tubule" }), TODAY)).toHaveLength(1);
    const edited = { ...card!, front: "Glomerulus", tags: ["filter"] };
    expect(filterCards([edited], filter({ search: "tubule" }), TODAY)).toHaveLength(0);
    expect(filterCards([edited], filter({ search: "glomer" }), TODAY)).toHaveLength(1);
  });

  it("names the active filters as chips", () => {
    expect(isCardFilterActive(NO_CARD_FILTER)).toBe(false);
    expect(isCardFilterActive(filter({ search: "  " }))).toBe(false);
    expect(isCardFilterActive(filter({ status: "weak" }))).toBe(true);
    expect(activeFilterChips(filter({ types: ["code", "tf"], status: "due" })).map((chip) => chip.label)).toEqual([
      "Code Snippet",
      "True / False",
      "Due now",
    ]);
  });

  it("keeps the last selected card when it is still visible, else selects the first", () => {
    expect(selectionInList(cards, "mc")).toBe("mc");
    expect(selectionInList(cards.slice(2), "basic")).toBe("mc");
    expect(selectionInList([], "basic")).toBeNull();
  });

  it("after a card leaves the list, selects the card before its place", () => {
    expect(selectionAfterRemoval(cards, "mc")).toBe("cloze");
    expect(selectionAfterRemoval(cards, "basic")).toBe("cloze");
    expect(selectionAfterRemoval(cards.slice(0, 1), "basic")).toBeNull();
  });
});
