import { describe, expect, it } from "vitest";
import { todayKey } from "../dates";
import { buildStudyQueue, dueCards, isDue, isIntroducedToday, remainingNewToday, shuffleQueue } from "./queue";
import type { SchedulableCard } from "./review";

const TODAY = "2024-05-10";

let nextId = 0;
const card = (fields: Partial<SchedulableCard> = {}): SchedulableCard => ({ id: `card-${++nextId}`, reps: 0, due: null, ...fields });
const review = (due: string, fields: Partial<SchedulableCard> = {}) => card({ reps: 3, due, lastReview: "2024-04-01", ...fields });
const newCards = (n: number) => Array.from({ length: n }, () => card({ due: TODAY }));
const ids = (cards: readonly SchedulableCard[]) => cards.map((c) => c.id);

describe("due cards", () => {
  it.each([
    ["2024-05-04", "2024-05-03", false],
    ["2024-05-04", "2024-05-04", true],
    ["2024-05-04", "2024-05-05", true],
    ["2024-05-04", "2025-01-01", true],
    [null, "2024-05-03", true],
    [undefined, "2024-05-03", true],
    ["", "2024-05-03", true],
  ])("a card due %s is due on %s: %s", (due, today, expected) => {
    expect(isDue({ id: "x", due }, today)).toBe(expected);
  });

  it("lists every due card of the deck in deck order, new cards included", () => {
    const cards = [review("2024-05-11"), card(), review("2024-05-09"), card({ due: TODAY }), review("2024-05-10")];
    expect(ids(dueCards({ cards }, TODAY))).toEqual(ids([cards[1]!, cards[2]!, cards[3]!, cards[4]!]));
  });

  it("uses today's local key by default", () => {
    const today = todayKey();
    const cards = [card({ due: today }), review("9999-12-31")];
    expect(dueCards({ cards })).toEqual(dueCards({ cards }, today));
    expect(dueCards({ cards })).toHaveLength(1);
  });
});

describe("new cards introduced today", () => {
  it.each([
    ["introducedOn today", { reps: 1, introducedOn: TODAY }, true],
    ["introducedOn today, reviewed again", { reps: 3, introducedOn: TODAY }, true],
    ["introducedOn another day", { reps: 1, introducedOn: "2024-05-09", lastReview: TODAY }, false],
    ["introducedOn today but reset", { reps: 0, introducedOn: TODAY }, false],
    ["no introducedOn, one review today", { reps: 1, lastReview: TODAY }, true],
    ["no introducedOn, two reviews", { reps: 2, lastReview: TODAY }, false],
    ["no introducedOn, one review yesterday", { reps: 1, lastReview: "2024-05-09" }, false],
    ["never reviewed", {}, false],
  ])("%s: %s", (_, fields, expected) => {
    expect(isIntroducedToday(card(fields), TODAY)).toBe(expected);
  });

  it("counts the allowance over every deck", () => {
    const introduced = () => card({ reps: 1, introducedOn: TODAY, due: "2024-05-12" });
    const decks = [
      { cards: [...Array.from({ length: 10 }, introduced), ...newCards(5)] },
      { cards: [...Array.from({ length: 5 }, introduced), card({ reps: 2, introducedOn: "2024-05-01" })] },
    ];
    expect(remainingNewToday(decks, 20, TODAY)).toBe(5);
    expect(remainingNewToday(decks, 10, TODAY)).toBe(0);
    expect(remainingNewToday([], 20, TODAY)).toBe(20);
  });
});

describe("buildStudyQueue", () => {
  it("puts the earliest reviews first, then new cards within the allowance", () => {
    const r9 = review("2024-05-09");
    const r1a = review("2024-05-01");
    const r1b = review("2024-05-01");
    const fresh = newCards(5);
    const queue = buildStudyQueue([{ cards: [r9, r1a, fresh[0]!, r1b, ...fresh.slice(1)] }], 4, 2, false, TODAY);
    expect(ids(queue)).toEqual(ids([r1a, r1b, r9, fresh[0]!]));
  });

  it("keeps deck order, then card order, for reviews due the same day, a missing due first", () => {
    const a = [review("2024-05-02"), review("2024-05-01")];
    const b = [review("2024-05-01"), card({ reps: 2, due: null }), review("2024-05-02")];
    const queue = buildStudyQueue([{ cards: a }, { cards: b }], 10, 0, false, TODAY);
    expect(ids(queue)).toEqual(ids([b[1]!, a[1]!, b[0]!, a[0]!, b[2]!]));
  });

  it("fills the session with the earliest due reviews and no new cards when they exceed the limit", () => {
    const days = Array.from({ length: 250 }, (_, i) => `2024-0${1 + (i % 4)}-${String(1 + ((i * 7) % 28)).padStart(2, "0")}`);
    const reviews = days.map((d) => review(d));
    const queue = buildStudyQueue([{ cards: [...newCards(10), ...reviews] }], 200, 20, false, TODAY);
    expect(queue).toHaveLength(200);
    expect(queue.every((c) => c.reps === 3)).toBe(true);
    expect(queue.map((c) => c.due)).toEqual([...days].sort().slice(0, 200));
    expect(new Set(ids(queue)).size).toBe(200);
  });

  it("admits no new card with an allowance of 0, though due counts include them", () => {
    const deck = { cards: [review("2024-05-09"), ...newCards(3)] };
    expect(remainingNewToday([deck], 0, TODAY)).toBe(0);
    expect(ids(buildStudyQueue([deck], 200, 0, false, TODAY))).toEqual([deck.cards[0]!.id]);
    expect(dueCards(deck, TODAY)).toHaveLength(4);
  });

  it.each([
    [0, 5],
    [-3, 5],
  ])("gives an empty queue for limit %s", (limit, allowance) => {
    expect(buildStudyQueue([{ cards: [review("2024-05-01"), ...newCards(2)] }], limit, allowance, false, TODAY)).toEqual([]);
  });

  it("treats a negative allowance as none", () => {
    expect(buildStudyQueue([{ cards: newCards(3) }], 10, -2, false, TODAY)).toEqual([]);
  });

  it("leaves cards that are not due out unless studying ahead", () => {
    const cards = [review("2024-05-20"), card({ due: "2024-05-11" })];
    expect(buildStudyQueue([{ cards }], 10, 10, false, TODAY)).toEqual([]);
  });

  it("studies ahead in walk order, new cards taking their places first but standing at the end", () => {
    const deckA = { cards: [review("2024-06-30"), card({ due: "2024-05-20" }), review("2024-05-11")] };
    const deckB = { cards: [review("2024-05-12"), ...newCards(2), review("2024-05-15")] };
    const queue = buildStudyQueue([deckA, deckB], 4, 2, true, TODAY);
    // Due new cards come before study-ahead new cards in the pool.
    const [dueNew1, dueNew2] = [deckB.cards[1]!, deckB.cards[2]!];
    expect(ids(queue)).toEqual(ids([deckA.cards[0]!, deckA.cards[2]!, dueNew1, dueNew2]));

    const wide = buildStudyQueue([deckA, deckB], 10, 5, true, TODAY);
    expect(ids(wide)).toEqual(
      ids([deckA.cards[0]!, deckA.cards[2]!, deckB.cards[0]!, deckB.cards[3]!, dueNew1, dueNew2, deckA.cards[1]!]),
    );
  });

  it("puts due reviews before study-ahead reviews", () => {
    const deck = { cards: [review("2024-05-30"), review("2024-05-10"), review("2024-05-11")] };
    expect(ids(buildStudyQueue([deck], 2, 0, true, TODAY))).toEqual(ids([deck.cards[1]!, deck.cards[0]!]));
  });

  it("returns shallow copies that the session may change freely", () => {
    const original = review("2024-05-01", { ratings: [4] });
    const deck = { cards: [original] };
    const [copy] = buildStudyQueue([deck], 10, 0, false, TODAY);
    expect(copy).toEqual(original);
    expect(copy).not.toBe(original);
    copy!.reps = 99;
    expect(original.reps).toBe(3);
  });
});

describe("shuffleQueue", () => {
  function sequence(values: number[]) {
    let i = 0;
    return () => values[i++]!;
  }

  it("swaps from the last entry down with j = floor(random × (i + 1))", () => {
    expect(shuffleQueue(["a", "b", "c", "d"], () => 0)).toEqual(["b", "c", "d", "a"]);
    expect(shuffleQueue(["a", "b", "c", "d"], () => 0.999999)).toEqual(["a", "b", "c", "d"]);
    // i=3: j=floor(0.5*4)=2; i=2: j=floor(0.4*3)=1; i=1: j=floor(0.7*2)=1
    expect(shuffleQueue(["a", "b", "c", "d"], sequence([0.5, 0.4, 0.7]))).toEqual(["a", "d", "b", "c"]);
  });

  it("leaves the input alone and handles short queues", () => {
    const queue = ["a", "b", "c"];
    shuffleQueue(queue);
    expect(queue).toEqual(["a", "b", "c"]);
    expect(shuffleQueue([], () => 0)).toEqual([]);
    expect(shuffleQueue(["x"], () => 0)).toEqual(["x"]);
  });

  it("reaches every order about equally often", () => {
    let seed = 7;
    const random = () => {
      seed = (seed * 16807) % 2147483647;
      return (seed - 1) / 2147483646;
    };
    const counts = new Map<string, number>();
    for (let run = 0; run < 24_000; run++) {
      const order = shuffleQueue([1, 2, 3, 4], random).join("");
      counts.set(order, (counts.get(order) ?? 0) + 1);
    }
    expect(counts.size).toBe(24);
    for (const n of counts.values()) expect(Math.abs(n - 1000)).toBeLessThan(150);
  });
});
