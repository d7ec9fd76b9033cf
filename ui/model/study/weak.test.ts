import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import type { Card, StudySession } from "../types";
import { createSession } from "./session";
import { restudySession, weakCardIcon, weakCardLabel, weakCards, weakOverflowText } from "./weak";

function finished(cards: Card[], ratings: number[]): StudySession {
  return { ...createSession({ deckId: "d", mode: "speed", cards, goalCount: 20, deckColour: "#abcdef", now: 0 }), ratings, currentIndex: cards.length };
}

const listed = (session: StudySession) => weakCards(session).map(({ card, grade }) => [card.id, grade]);

describe("weak cards", () => {
  const [a, b, c] = [testCard(), testCard(), testCard()];

  it.each([
    { name: "Again then Good", cards: [a, b, a], ratings: [1, 4, 4], weak: [[a.id, 1]] },
    { name: "Again twice", cards: [a, b, a, a], ratings: [1, 5, 1, 4], weak: [[a.id, 1]] },
    { name: "Hard, then Again on the repeat", cards: [a, b, a, a], ratings: [2, 4, 1, 4], weak: [[a.id, 1]] },
    { name: "Hard then Good", cards: [a, b, b], ratings: [4, 2, 4], weak: [[b.id, 2]] },
    { name: "all Good or Easy", cards: [a, b], ratings: [4, 5], weak: [] },
    { name: "in order of first appearance", cards: [a, b, c, c, b], ratings: [4, 2, 1, 4, 4], weak: [[b.id, 2], [c.id, 1]] },
    { name: "no answers yet", cards: [a, b], ratings: [], weak: [] },
  ])("$name", ({ cards, ratings, weak }) => {
    expect(listed(finished(cards, ratings))).toEqual(weak);
  });

  it("shows the card as last answered and re-studies copies of all weak cards", () => {
    const cards = Array.from({ length: 12 }, () => testCard());
    const repeats = cards.map((card) => ({ ...card, reps: 1 }));
    const session = finished([...cards, ...repeats], [...Array<number>(12).fill(1), ...Array<number>(12).fill(4)]);
    const weak = weakCards(session);
    expect(weak).toHaveLength(12);
    expect(weak[0]!.card).toBe(session.cards[12]);
    expect(weakOverflowText(weak.length)).toBe("and 2 more");
    expect(weakOverflowText(10)).toBeNull();

    const again = restudySession(session, 5000);
    expect(again).toMatchObject({ deckId: "d", mode: "speed", deckColour: "#abcdef", goalCount: 12, uniqueCount: 12, startTime: 5000, ratings: [], currentIndex: 0 });
    expect(again.cards).toEqual(repeats);
    expect(again.cards[0]).not.toBe(session.cards[12]);
  });

  it.each([
    [{ type: "image", front: "<img>" }, "Image card", "camera"],
    [{ type: "tf", statement: "Water boils at 100 °C", front: "f" }, "Water boils at 100 °C", "check"],
    [{ type: "tf", front: "old statement" }, "old statement", "check"],
    [{ type: "mc", question: "Pick one", front: "f" }, "Pick one", "list"],
    [{ type: "cloze", text: "The {{c1::sun}} rises", front: "f" }, "The {{c1::sun}} rises", "type"],
    [{ type: "code", front: "def f():\r\n    return 1" }, "def f():", "code"],
    [{ type: "reverse", front: "Hund" }, "Hund", "layers"],
    [{ type: undefined, front: "plain" }, "plain", "layers"],
  ] as const)("labels %j as %s with the icon %s", (fields, label, icon) => {
    const card = testCard(fields as Partial<Card>);
    expect([weakCardLabel(card), weakCardIcon(card)]).toEqual([label, icon]);
  });
});
