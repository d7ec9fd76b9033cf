import { describe, expect, it } from "vitest";
import type { Card } from "../types";
import { testCard } from "../cards/test-cards";
import { validateCardFields } from "../cards/validate";
import { emptyEditorValues } from "../cards/editor-values";
import { deckTags, deleteCards, moveCards, tagCards, toggleSelectAll } from "./card-actions";
import { duplicateCard, duplicateDeck, insertCardCopy } from "./duplicate";
import { applyCardEdit, applyDeckEdit, cardFromFields, deckFormChanged, deckFormValues } from "./edit";
import { isMergeBlocked, MERGE_BLOCKED_MESSAGE, mergeDecks } from "./merge";
import { deckMessages } from "./texts";
import { testDeck } from "./test-decks";

const NOW = new Date(2024, 4, 10, 15, 30);
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const ids = (cards: readonly Card[]) => cards.map((card) => card.id);

const studied = (fields: Partial<Card> = {}) =>
  testCard({
    type: "mc",
    reps: 4,
    correctCount: 3,
    interval: 12,
    ease: 2.1,
    ratings: [4, 4, 2, 5],
    stability: 11.2,
    fsrsDifficulty: 6.4,
    lastReview: "2024-05-01",
    introducedOn: "2024-04-01",
    due: "2024-05-13",
    dueDate: 1,
    flagged: true,
    tags: ["renal"],
    options: ["a", "b", "c", "d"],
    correctAnswer: "B",
    ...fields,
  });

describe("duplicate", () => {
  it("copies a deck under a new id with fresh progress, and its cards reset and due today", () => {
    const deck = testDeck({ name: "x".repeat(50), subject: "Bio", lastStudied: "1715000000000", streak: 4, accuracyHistory: [80], cards: [studied()] });
    const copy = duplicateDeck(deck, NOW);
    expect(copy.id).toMatch(UUID);
    expect(copy).toMatchObject({ subject: "Bio", createdAt: NOW.toISOString(), lastStudied: null, streak: 0, accuracyHistory: [] });
    expect(copy.name).toBe(`${"x".repeat(43)} (copy)`);
    expect([...copy.name]).toHaveLength(50);
    const [card] = copy.cards;
    expect(card!.id).toMatch(UUID);
    expect(card).toMatchObject({
      interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], due: "2024-05-10", dueDate: NOW.getTime(),
      fsrsDifficulty: 6.4, flagged: true, tags: ["renal"], createdAt: deck.cards[0]!.createdAt,
    });
    for (const member of ["stability", "lastReview", "introducedOn"]) expect(card).not.toHaveProperty(member);
    expect(deck.cards[0]!.reps).toBe(4);
  });

  it("keeps a short name whole and cuts a long one by characters, not code units", () => {
    expect(duplicateDeck(testDeck({ name: "Renal" }), NOW).name).toBe("Renal (copy)");
    expect(duplicateDeck(testDeck({ name: "🧠".repeat(50) }), NOW).name).toBe(`${"🧠".repeat(43)} (copy)`);
  });

  it("shares no tags or options with the original", () => {
    const deck = testDeck({ cards: [studied()] });
    const copy = duplicateDeck(deck, NOW);
    const single = duplicateCard(deck.cards[0]!, NOW);
    tagCards(copy.cards, ids(copy.cards), "copied");
    copy.cards[0]!.tags.push("pushed");
    copy.cards[0]!.options![0] = "changed";
    single.tags.push("single");
    single.options![1] = "changed";
    expect(deck.cards[0]).toMatchObject({ tags: ["renal"], options: ["a", "b", "c", "d"] });
  });

  it("inserts a card's copy right after it, created now", () => {
    const deck = testDeck({ cards: [testCard({ id: "a" }), studied({ id: "b" }), testCard({ id: "c" })] });
    const { deck: after, copy } = insertCardCopy(deck, "b", NOW)!;
    expect(ids(after.cards)).toEqual(["a", "b", copy.id, "c"]);
    expect(ids(deck.cards)).toEqual(["a", "b", "c"]);
    expect(copy).toMatchObject({ createdAt: NOW.toISOString(), reps: 0, due: "2024-05-10" });
    expect(insertCardCopy(deck, "missing", NOW)).toBeNull();
  });
});

describe("merge", () => {
  it("appends the source's cards, renaming only ids the target already has, and removes the source", () => {
    const shared = testCard({ id: "shared", front: "source copy" });
    const target = testDeck({ cards: [testCard({ id: "shared", front: "target copy" }), testCard({ id: "t2" })] });
    const source = testDeck({ cards: [shared, testCard({ id: "s2", tags: ["x"] })] });
    const other = testDeck();
    const decks = [target, other, source];
    const { decks: after, target: merged } = mergeDecks(decks, target.id, source.id)!;
    expect(after).toEqual([merged, other]);
    expect(merged.cards.map((card) => card.front)).toEqual(["target copy", "", "source copy", ""]);
    expect(ids(merged.cards).slice(0, 2)).toEqual(["shared", "t2"]);
    expect(merged.cards[2]!.id).toMatch(UUID);
    expect(merged.cards[3]).toMatchObject({ id: "s2", tags: ["x"] });
    // The inputs stay as they were.
    expect(decks).toEqual([target, other, source]);
    expect(ids(target.cards)).toEqual(["shared", "t2"]);
    expect(shared.id).toBe("shared");
  });

  it.each([
    ["the source's newer study time and larger streak", { lastStudied: "2000", streak: 1 }, { lastStudied: "9000", streak: 5 }, { lastStudied: "9000", streak: 5 }],
    ["the target's own when they are newer", { lastStudied: "9000", streak: 3 }, { lastStudied: "2000", streak: 0 }, { lastStudied: "9000", streak: 3 }],
    ["a study time over none", { lastStudied: null }, { lastStudied: "2000" }, { lastStudied: "2000" }],
    ["absent streaks as 0", { streak: undefined }, { streak: undefined }, { streak: 0 }],
  ])("takes %s", (_case, targetFields, sourceFields, merged) => {
    const target = testDeck(targetFields as object);
    const source = testDeck(sourceFields as object);
    expect(mergeDecks([target, source], target.id, source.id)!.target).toMatchObject(merged);
  });

  it("keeps the last 30 accuracy entries: 25 + 10 keep the target's last 20 and all of the source's", () => {
    const targetHistory = Array.from({ length: 25 }, (_, i) => i);
    const sourceHistory = Array.from({ length: 10 }, (_, i) => 100 - i);
    const target = testDeck({ accuracyHistory: targetHistory });
    const source = testDeck({ accuracyHistory: sourceHistory });
    expect(mergeDecks([target, source], target.id, source.id)!.target.accuracyHistory).toEqual([...targetHistory.slice(5), ...sourceHistory]);
  });

  it("does nothing for a deck merged with itself or a missing deck", () => {
    const target = testDeck({ cards: [testCard()] });
    expect(mergeDecks([target], target.id, target.id)).toBeNull();
    expect(mergeDecks([target], target.id, "gone")).toBeNull();
    expect(mergeDecks([target], "gone", target.id)).toBeNull();
  });

  it("is refused while the session record names either deck", () => {
    expect(MERGE_BLOCKED_MESSAGE).toBe("Cannot merge a deck that is currently being studied.");
    expect(isMergeBlocked({ deckId: "t" }, "t", "s")).toBe(true);
    expect(isMergeBlocked({ deckId: "s" }, "t", "s")).toBe(true);
    expect(isMergeBlocked({ deckId: "mixed" }, "t", "s")).toBe(false);
    expect(isMergeBlocked(null, "t", "s")).toBe(false);
  });
});

describe("selected cards", () => {
  const deckOf = () =>
    testDeck({ name: "From", cards: ["a", "b", "c", "d"].map((id) => testCard({ id, tags: id === "b" ? ["exam"] : [] })) });

  it("tags the cards that lack the tag and counts only those", () => {
    const deck = deckOf();
    const { cards, changed } = tagCards(deck.cards, ["a", "b", "c"], " exam ");
    expect(changed).toBe(2);
    expect(cards.map((card) => card.tags)).toEqual([["exam"], ["exam"], ["exam"], []]);
    expect(cards[1]).toBe(deck.cards[1]);
    expect(deck.cards.map((card) => card.tags)).toEqual([[], ["exam"], [], []]);
    expect(deckMessages.cardsTagged("exam", 2)).toBe('Tag "exam" added to 2 cards');
    expect(tagCards(cards, ["d"], "  ").changed).toBe(0);
    expect(deckTags({ cards })).toEqual(["exam"]);
  });

  it("moves the chosen cards to the end of the target in deck order", () => {
    const from = deckOf();
    const target = testDeck({ name: "To", cards: [testCard({ id: "z" })] });
    const moved = moveCards(from, target, new Set(["d", "a"]));
    expect(moved.moved).toBe(2);
    expect(ids(moved.from.cards)).toEqual(["b", "c"]);
    expect(ids(moved.target.cards)).toEqual(["z", "a", "d"]);
    expect(ids(from.cards)).toEqual(["a", "b", "c", "d"]);
    expect(moveCards(from, from, ["b"]).moved).toBe(0);
  });

  it("deletes the chosen cards", () => {
    const deck = deckOf();
    const { deck: after, removed } = deleteCards(deck, ["b", "x"]);
    expect(removed).toBe(1);
    expect(ids(after.cards)).toEqual(["a", "c", "d"]);
    expect(ids(deck.cards)).toEqual(["a", "b", "c", "d"]);
    expect(deckMessages.cardsDeleted(1)).toBe("1 card deleted");
  });

  it("selects every visible card, or none when all are selected", () => {
    const cards = deckOf().cards;
    expect([...toggleSelectAll(cards, new Set(["a"]))]).toEqual(["a", "b", "c", "d"]);
    expect([...toggleSelectAll(cards, new Set(["a", "b", "c", "d"]))]).toEqual([]);
  });
});

describe("edits", () => {
  it("lays validated fields over a card, keeping other types' members and removing a cleared image", () => {
    const card = studied({ type: "image", imageUrl: "data:image/png;base64,A", imageData: "data:image/png;base64,A", text: "{{old}}" });
    const result = validateCardFields("image", { ...emptyEditorValues("image"), caption: "Cell", tags: ["t"] });
    if (!result.ok) throw new Error(result.error);
    const edited = applyCardEdit(card, result.fields);
    expect(edited).not.toHaveProperty("imageUrl");
    expect(edited).not.toHaveProperty("imageData");
    expect(edited).toMatchObject({ id: card.id, text: "{{old}}", reps: 4, flagged: true, front: "Cell", back: "Cell", tags: ["t"] });
    expect(card.imageUrl).toBe("data:image/png;base64,A");
    result.fields.tags.push("later");
    expect(edited.tags).toEqual(["t"]);
  });

  it("makes a new card from validated fields, due now and never reviewed", () => {
    const result = validateCardFields("image", { ...emptyEditorValues("image"), caption: "No picture" });
    if (!result.ok) throw new Error(result.error);
    const card = cardFromFields(result.fields, NOW);
    expect(card).toEqual({
      id: expect.stringMatching(UUID), type: "image", front: "No picture", back: "No picture", tags: [], createdAt: NOW.toISOString(),
      due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [],
    });
  });

  it("removes a deck's subject and description when emptied, and trims and bounds the name", () => {
    const deck = testDeck({ name: "Old", subject: "Bio", description: "About cells", emoji: "🧬" });
    const edited = applyDeckEdit(deck, { ...deckFormValues(deck), name: `  ${"n".repeat(60)} `, subject: "  ", description: "" });
    expect(edited).not.toHaveProperty("subject");
    expect(edited).not.toHaveProperty("description");
    expect(edited!.name).toBe("n".repeat(50));
    expect(edited!.emoji).toBe("🧬");
    expect(deck.subject).toBe("Bio");
    expect(applyDeckEdit(deck, { ...deckFormValues(deck), name: "   " })).toBeNull();
  });

  it("sees no change when the texts differ only by spaces or the name was changed back", () => {
    const deck = testDeck({ name: "Renal", subject: "Bio", iconColor: undefined });
    const values = deckFormValues(deck);
    expect(values.iconColor).toBe("#ffffff");
    expect(deckFormChanged(deck, { ...values, name: " Renal ", description: "  " })).toBe(false);
    expect(deckFormChanged(deck, { ...values, subject: "Chem" })).toBe(true);
    expect(deckFormChanged(deck, { ...values, iconColor: "#ef4444" })).toBe(true);
  });
});

describe("messages", () => {
  it.each([
    [deckMessages.created("Renal"), '"Renal" created'],
    [deckMessages.merged("A", "B"), '"A" merged into "B"'],
    [deckMessages.cardsMoved(3, "B"), '3 cards moved to "B"'],
    [deckMessages.cardMoved("B"), 'Card moved to "B"'],
    [deckMessages.cardsTagged("t", 1), 'Tag "t" added to 1 card'],
  ])("%s", (message, text) => {
    expect(message).toBe(text);
  });
});
