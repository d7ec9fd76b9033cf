import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { freshAppData } from "../defaults";
import type { AppData, Card, Deck, StudySession } from "../types";
import { effectiveMode } from "./modes";
import {
  accuracySoFar,
  answerSession,
  createSession,
  editInSession,
  flagInSession,
  moveInSession,
  sessionDeckColour,
  undoAnswer,
  type UndoSnapshot,
} from "./session";

const NOW = new Date(2024, 4, 10, 15, 30);
const later = (seconds: number) => new Date(NOW.getTime() + seconds * 1000);

function documentOf(...decks: Deck[]): AppData {
  return { ...freshAppData(), decks };
}

function start(deckId: string, cards: Card[], mode: unknown = "classic"): StudySession {
  return createSession({ deckId, mode, cards, goalCount: 20, deckColour: "#f0f0f0", now: NOW.getTime() });
}

const storedCard = (data: AppData, id: string) => data.decks.flatMap((deck) => deck.cards).find((card) => card.id === id)!;

describe("creating a session", () => {
  it("fills every member and keeps its own copies of the cards", () => {
    const cards = [testCard({ tags: ["a"] }), testCard()];
    const session = createSession({ deckId: "d", mode: "smart", cards, goalCount: 30, deckColour: "#123456", now: 1000 });
    expect(session).toEqual({
      deckId: "d", mode: "classic", cards, currentIndex: 0, completed: 0, ratings: [], startTime: 1000,
      goalCount: 30, uniqueCount: 2, earnedXp: 0, deckColour: "#123456",
    });
    session.cards[0]!.tags.push("b");
    expect(cards[0]!.tags).toEqual(["a"]);
  });

  it.each([
    ["classic", "classic"], ["type", "type"], ["speed", "speed"], ["smart", "classic"], ["type-plus", "type"],
    ["flashy", "classic"], [undefined, "classic"], [3, "classic"], ["toString", "classic"],
  ])("reads the mode %s as %s", (mode, expected) => {
    expect(effectiveMode(mode)).toBe(expected);
  });

  it.each([
    [{ colour: "#ff0000" }, "#ff0000"], [{ colour: "" }, "#f0f0f0"], [undefined, "#f0f0f0"], ["mixed" as const, "var(--surface)"],
  ])("records the colour of %j as %s", (deck, colour) => {
    expect(sessionDeckColour(deck)).toBe(colour);
  });
});

describe("answering", () => {
  it("re-queues a card answered below Good and finishes after the grown list", () => {
    const cards = [testCard(), testCard(), testCard()];
    let data = documentOf(testDeck({ id: "d", cards }));
    let session = start("d", cards);
    const steps: { length: number; finished: boolean }[] = [];
    for (const [i, quality] of [4, 1, 4, 4].entries()) {
      const outcome = answerSession(data, session, quality, later(10 * (i + 1)));
      ({ data, session } = outcome);
      steps.push({ length: session.cards.length, finished: outcome.finished });
    }
    expect(steps).toEqual([
      { length: 3, finished: false }, { length: 4, finished: false }, { length: 4, finished: false }, { length: 4, finished: true },
    ]);
    expect(session.cards[3]!.id).toBe(cards[1]!.id);
    expect(session).toMatchObject({ completed: 4, ratings: [4, 1, 4, 4], totalRated: 4, accuracy: 0.75, activeMs: 40_000, elapsedMs: 40_000 });
    // 4 answers at 75 %: no bonus. Credited once, at the end.
    expect(session.earnedXp).toBe(20);
    expect(data.stats).toMatchObject({ totalXp: 20, totalReviewed: 4 });
    expect(storedCard(data, cards[1]!.id)).toMatchObject({ reps: 2, ratings: [1, 4] });
  });

  it("does not count the time away before a resume as active", () => {
    const card = testCard();
    const data = documentOf(testDeck({ id: "d", cards: [card, testCard()] }));
    const session = { ...start("d", [card, testCard()]), activeMs: 5000, lastActiveAt: later(600).getTime() };
    expect(answerSession(data, session, 4, later(620)).session).toMatchObject({ activeMs: 25_000, lastActiveAt: later(620).getTime() });
  });

  it("records on the first deck holding the card in a mixed session, and nowhere when a deck session's deck lacks it", () => {
    const card = testCard();
    const first = testDeck({ cards: [card] });
    const second = testDeck({ cards: [{ ...card }] });
    const other = testDeck();
    const data = documentOf(other, first, second);

    const mixed = answerSession(data, start("mixed", [card, testCard()]), 4, NOW).data;
    expect(mixed.decks[1]!.cards[0]!.reps).toBe(1);
    expect(mixed.decks[2]).toBe(second);
    expect(mixed.decks[0]).toBe(other);

    const elsewhere = answerSession(data, start(other.id, [card, testCard()]), 4, NOW);
    expect(elsewhere.data).toBe(data);
    expect(elsewhere.session.cards[0]!.reps).toBe(1);
  });

  it("still finishes and keeps the reviews when crediting fails", () => {
    const card = testCard();
    const data = documentOf(testDeck({ id: "d", cards: [card] }));
    (data as { stats: unknown }).stats = null;
    const outcome = answerSession(data, start("d", [card]), 5, NOW);
    expect(outcome.finished).toBe(true);
    expect(outcome.creditError).toBeInstanceOf(Error);
    expect(outcome.session).toMatchObject({ totalRated: 1, accuracy: 1, earnedXp: 18 });
    expect(storedCard(outcome.data, card.id).reps).toBe(1);
  });

  it.each([
    [[], 100], [[4], 100], [[1, 4, 2], 33], [[5, 4, 1], 67], [[2], 0],
  ])("counts %j as %s%% so far", (ratings, percent) => {
    expect(accuracySoFar(ratings)).toBe(percent);
  });
});

describe("undo", () => {
  function answeredAgain() {
    const fresh = testCard({ front: "new" });
    const data = documentOf(testDeck({ id: "d", cards: [fresh, testCard()] }));
    const session = start("d", [fresh]);
    const outcome = answerSession(data, session, 1, later(30));
    return { fresh, data, session, outcome };
  }

  it("removes the re-queued copy and gives the new card back its never-studied state", () => {
    const { fresh, session, outcome } = answeredAgain();
    expect(storedCard(outcome.data, fresh.id)).toMatchObject({ reps: 1, introducedOn: "2024-05-10" });
    const undone = undoAnswer(outcome.data, outcome.session, outcome.undo);

    expect(undone.session).toMatchObject({ currentIndex: 0, completed: 0, ratings: [], cards: session.cards });
    expect(undone.session.activeMs).toBe(30_000);
    const stored = storedCard(undone.data, fresh.id);
    expect(stored).toEqual(fresh);
    expect("introducedOn" in stored).toBe(false);
  });

  it("keeps a flag and an edit made after the answer", () => {
    const { fresh, outcome } = answeredAgain();
    // The card on screen is now the re-queued copy.
    let { data, session } = outcome;
    ({ data, session } = flagInSession(data, session)!);
    ({ data, session } = editInSession(data, session, fresh.id, { back: "edited" }));
    const undone = undoAnswer(data, session, outcome.undo);

    expect(storedCard(undone.data, fresh.id)).toEqual({ ...fresh, flagged: true, back: "edited" });
    expect(undone.session.cards[0]).toEqual({ ...fresh, flagged: true, back: "edited" });
  });

  it("leaves earlier answers of the same card in place", () => {
    const card = testCard();
    let data = documentOf(testDeck({ id: "d", cards: [card] }));
    let session = start("d", [card]);
    ({ data, session } = answerSession(data, session, 2, later(10)));
    const afterFirst = storedCard(data, card.id);
    const second = answerSession(data, session, 1, later(20));
    const undone = undoAnswer(second.data, second.session, second.undo);
    expect(storedCard(undone.data, card.id)).toEqual(afterFirst);
    expect(undone.session.cards).toHaveLength(2);
  });

  it("stores nothing when the answer stored nothing", () => {
    const card = testCard();
    const data = documentOf(testDeck({ id: "d", cards: [] }));
    const undo: UndoSnapshot = { cardSnapshot: card, index: 0, ratingsLen: 0, cardsLen: 2, storedCard: null, storedDeckId: null };
    const session = { ...start("d", [card, card]), currentIndex: 1, completed: 1, ratings: [4] };
    expect(undoAnswer(data, session, undo).data).toBe(data);
  });
});

describe("flag, edit and move", () => {
  it("flags the stored card and every session entry with its id, and toggles back", () => {
    const card = testCard();
    const other = testCard();
    const data = documentOf(testDeck({ id: "d", cards: [card, other] }));
    const session = { ...start("d", [card, other, card]), currentIndex: 2 };

    const flagged = flagInSession(data, session)!;
    expect(flagged.flagged).toBe(true);
    expect(flagged.session.cards.map((entry) => entry.flagged)).toEqual([true, undefined, true]);
    expect(storedCard(flagged.data, card.id).flagged).toBe(true);
    expect(data.decks[0]!.cards[0]!.flagged).toBeUndefined();

    const unflagged = flagInSession(flagged.data, flagged.session)!;
    expect(unflagged.flagged).toBe(false);
    expect(storedCard(unflagged.data, card.id).flagged).toBe(false);
  });

  it("does nothing for a card that is no longer stored", () => {
    const card = testCard();
    const data = documentOf(testDeck({ id: "d" }));
    expect(flagInSession(data, start("d", [card]))).toBeNull();
    expect(flagInSession(data, start("gone", [card]))).toBeNull();
  });

  it("moves the stored card to the end of another deck and leaves the session list alone", () => {
    const card = testCard();
    const from = testDeck({ cards: [card, testCard()] });
    const target = testDeck({ cards: [testCard()] });
    const data = documentOf(from, target);
    const session = start("mixed", [card]);

    const moved = moveInSession(data, session, card.id, target.id)!;
    expect(moved.movedTo.cards.map((each) => each.id)).toEqual([target.cards[0]!.id, card.id]);
    expect(moved.data.decks[0]!.cards).toHaveLength(1);
    expect(moved.data.decks[1]).toBe(moved.movedTo);
    expect(moveInSession(data, session, card.id, from.id)).toBeNull();
    expect(moveInSession(data, session, card.id, "gone")).toBeNull();
  });
});
