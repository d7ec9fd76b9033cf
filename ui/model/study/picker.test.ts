import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { freshAppData } from "../defaults";
import type { AppData, Card, Deck, Settings } from "../types";
import {
  ALL_CAUGHT_UP_MESSAGE,
  anotherRound,
  NEW_CARD_LIMIT_MESSAGE,
  NO_CARDS_DUE_MESSAGE,
  NO_CARDS_IN_DECK_MESSAGE,
  paletteStudy,
  pickerFigures,
  startFromPicker,
  startReviewSession,
  stepCustom,
  validateStart,
} from "./picker";

const NOW = new Date(2024, 4, 10, 15, 30);
const TODAY = "2024-05-10";
const noShuffle = () => 0;

const review = (due: string, fields: Partial<Card> = {}) => testCard({ reps: 3, due, lastReview: "2024-05-01", stability: 9, fsrsDifficulty: 5, ...fields });
const reviews = (n: number, due = "2024-05-09") => Array.from({ length: n }, () => review(due));
const newCards = (n: number) => Array.from({ length: n }, () => testCard());

function documentOf(decks: Deck[], settings: Partial<Settings> = {}): AppData {
  const data = freshAppData();
  return { ...data, decks, settings: { ...data.settings, ...settings } };
}

describe("picker checks", () => {
  it.each([
    [{ N: 0, custom: true, field: "2.5" }, NO_CARDS_DUE_MESSAGE],
    [{ N: 12, custom: false, field: "" }, null],
    [{ N: 12, custom: true, field: "" }, "Please enter a number of cards."],
    [{ N: 12, custom: true, field: "  " }, "Please enter a number of cards."],
    [{ N: 12, custom: true, field: "ten" }, "Please enter a number of cards."],
    [{ N: 12, custom: true, field: "2.5" }, "Please enter a whole number of cards."],
    [{ N: 12, custom: true, field: "0" }, "Please enter a number greater than zero."],
    [{ N: 12, custom: true, field: "-3" }, "Please enter a number greater than zero."],
    [{ N: 12, custom: true, field: "13" }, "You only have 12 cards due."],
    [{ N: 12, custom: true, field: "12" }, null],
  ])("%j gives %s", (input, message) => {
    expect(validateStart(input)).toBe(message);
  });

  it.each([
    ["", 1, 12, "1"], ["", -1, 12, "1"], ["5", 1, 12, "6"], ["12", 1, 12, "12"], ["40", -1, 12, "12"], ["2.5", 1, 12, "3"],
  ])("stepping %j by %s within %s gives %s", (current, step, N, next) => {
    expect(stepCustom(current, step, N)).toBe(next);
  });

  it("caps a chosen count at the daily goal and says so when more are due", () => {
    const deck = testDeck({ cards: reviews(25) });
    const settings = { dailyGoal: 10, newCardsPerDay: 20 };
    const figures = pickerFigures({ decks: [deck], allDecks: [deck], settings, chosen: 30, today: TODAY });
    expect(figures).toMatchObject({ N: 25, S: 10, P: 10, F: 10, cappedTo: 10, infoText: "~3 min · 10 cards · 25 due" });

    const started = startFromPicker({ data: documentOf([deck], settings), deckId: deck.id, mode: "speed", choice: 30, field: "", now: NOW });
    expect("session" in started && started.session).toMatchObject({ goalCount: 30, uniqueCount: 10, mode: "speed", deckColour: "#f0f0f0" });
  });

  it("counts the new-card allowance over all decks", () => {
    const studiedToday = testCard({ reps: 1, introducedOn: TODAY, due: "2024-05-11" });
    const deck = testDeck({ cards: newCards(3) });
    const other = testDeck({ cards: [studiedToday] });
    const figures = pickerFigures({ decks: [deck], allDecks: [deck, other], settings: { dailyGoal: 50, newCardsPerDay: 2 }, chosen: 0, today: TODAY });
    expect(figures).toMatchObject({ N: 3, allowance: 1, P: 1, F: 1, cappedTo: 1, infoText: "~1 min · 1 card · 3 due" });

    const none = documentOf([deck, other], { newCardsPerDay: 1 });
    expect(startFromPicker({ data: none, deckId: deck.id, mode: "classic", choice: 0, field: "", now: NOW })).toEqual({ message: NEW_CARD_LIMIT_MESSAGE });
  });
});

describe("other starts", () => {
  it("starts a review over all decks in the default mode, or says why not", () => {
    const data = documentOf([testDeck({ cards: reviews(2) }), testDeck({ cards: newCards(2) })], { defaultStudyMode: "smart" as Settings["defaultStudyMode"], dailyGoal: 3 });
    const started = startReviewSession(data, NOW, noShuffle);
    expect("session" in started && started.session).toMatchObject({ deckId: "mixed", mode: "classic", goalCount: 3, uniqueCount: 3, deckColour: "var(--surface)" });

    expect(startReviewSession(documentOf([testDeck({ cards: reviews(2, "2024-06-01") })]), NOW)).toEqual({ message: ALL_CAUGHT_UP_MESSAGE });
    expect(startReviewSession(documentOf([testDeck({ cards: newCards(2) })], { newCardsPerDay: 0 }), NOW)).toEqual({ message: NEW_CARD_LIMIT_MESSAGE });
  });

  it.each([
    ["a deck that is gone", [], "gone", NO_CARDS_IN_DECK_MESSAGE],
    ["an empty deck", [], "d", NO_CARDS_IN_DECK_MESSAGE],
    ["nothing due", reviews(2, "2024-06-01"), "d", NO_CARDS_DUE_MESSAGE],
    ["no new cards left today", newCards(2), "d", NEW_CARD_LIMIT_MESSAGE],
  ])("the palette's Study says why not for %s", (_, cards, deckId, message) => {
    const data = documentOf([testDeck({ id: "d", cards })], { newCardsPerDay: 0 });
    expect(paletteStudy(data, deckId, NOW)).toEqual({ message });
  });

  it("the palette's Study takes the deck's colour and the daily goal", () => {
    const data = documentOf([testDeck({ id: "d", colour: "", cards: reviews(3) })], { dailyGoal: 2, defaultStudyMode: "type" });
    const started = paletteStudy(data, "d", NOW, noShuffle);
    expect("session" in started && started.session).toMatchObject({ deckId: "d", mode: "type", goalCount: 2, uniqueCount: 2, deckColour: "#f0f0f0" });
  });

  it("goes on with cards due later in another round, or says where to go", () => {
    const ahead = reviews(2, "2024-06-01");
    const data = documentOf([testDeck({ id: "d", colour: "#00ff00", cards: ahead }), testDeck({ id: "empty" })]);
    const round = anotherRound(data, { deckId: "d", mode: "speed", deckColour: "x" }, NOW, noShuffle);
    expect("session" in round && round.session).toMatchObject({ deckId: "d", mode: "speed", deckColour: "#00ff00", uniqueCount: 2 });

    const mixed = anotherRound(data, { deckId: "mixed", mode: "type", deckColour: "var(--surface)" }, NOW, noShuffle);
    expect("session" in mixed && mixed.session).toMatchObject({ deckId: "mixed", deckColour: "var(--surface)", uniqueCount: 2 });

    expect(anotherRound(data, { deckId: "empty", mode: "classic", deckColour: "x" }, NOW)).toEqual({ leave: "screen-deck" });
    expect(anotherRound(data, { deckId: "gone", mode: "classic", deckColour: "x" }, NOW)).toEqual({ leave: "screen-decks" });
    expect(anotherRound(documentOf([]), { deckId: "mixed", mode: "classic", deckColour: "x" }, NOW)).toEqual({ leave: "screen-decks" });
  });
});
