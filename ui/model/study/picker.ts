// Starting sessions: the mode picker's figures, its "Custom" field and checks,
// and the other starts (the dashboard's "Start review", the palette's "Study",
// the results screen's "Another round").
import { todayKey } from "../dates";
import { buildStudyQueue, dueCards, remainingNewToday, shuffleQueue } from "../scheduling/queue";
import type { AppData, Card, Deck, Settings, StudySession } from "../types";
import { defaultModeOf } from "./modes";
import { createSession, MIXED, MIXED_DECK_COLOUR, sessionDeckColour } from "./session";

export const NO_CARDS_DUE_MESSAGE = "No cards due";
export const NEW_CARD_LIMIT_MESSAGE = "Today's new-card limit is used up. Raise it in Settings or come back tomorrow.";
export const ALL_CAUGHT_UP_MESSAGE = "You're all caught up";
export const NO_CARDS_IN_DECK_MESSAGE = "No cards in this deck";
export const CUSTOM_BLANK_MESSAGE = "Please enter a number of cards.";
export const CUSTOM_FRACTION_MESSAGE = "Please enter a whole number of cards.";
export const CUSTOM_NOT_POSITIVE_MESSAGE = "Please enter a number greater than zero.";
export const tooManyCardsMessage = (due: number): string => `You only have ${due} cards due.`;

export const PICKER_TITLE = "Choose a study mode";
export const CAPPED_TOOLTIP = "Raise the session size limit or new cards per day in Settings to study more.";
export const cappedText = (cap: number): string => `Capped to ${cap} by your study limits`;
/** The heading of the picker for one deck, or for all decks. */
export const pickerHeading = (deck: Pick<Deck, "name"> | undefined): string => `Study · ${deck ? deck.name : "All Decks"}`;

/** "Cards to study": the presets in order; 0 is "All" and is selected first. */
export const CARD_COUNT_PRESETS = [10, 20, 30, 0] as const;

/** Estimated minutes per card of the info line. */
const MINUTES_PER_CARD = 0.25;


export interface PickerFigures {
  /** Due cards in the deck or decks. */
  N: number;
  /** Session size: the daily goal, or the chosen count within it. */
  S: number;
  /** Cards the session would hold. */
  P: number;
  /** Cards a session of the full daily goal would hold. */
  F: number;
  /** New cards that may still be introduced today, over all decks. */
  allowance: number;
  minutes: number;
  /** "~M min · P cards · N due" */
  infoText: string;
  /** F when the study limits cut the session below the due cards, else null. */
  cappedTo: number | null;
}

export interface PickerInput {
  /** The one deck, or every deck. */
  decks: readonly Deck[];
  allDecks: readonly Deck[];
  settings: Pick<Settings, "dailyGoal" | "newCardsPerDay">;
  /** The chosen count C: a preset, the custom field's integer, 0 for "All". */
  chosen: number;
  today: string;
}

/** The number of due cards over the decks. */
export function dueCount(decks: readonly Deck[], today: string): number {
  return decks.reduce((sum, deck) => sum + dueCards(deck, today).length, 0);
}

/** The session size for a chosen count: the daily goal for "All", else the count within the goal. */
export const sessionSize = (chosen: number, dailyGoal: number): number => (chosen === 0 ? dailyGoal : Math.min(chosen, dailyGoal));

export function pickerFigures({ decks, allDecks, settings, chosen, today }: PickerInput): PickerFigures {
  const N = dueCount(decks, today);
  const S = sessionSize(chosen, settings.dailyGoal);
  const allowance = remainingNewToday(allDecks, settings.newCardsPerDay, today);
  const P = buildStudyQueue(decks, S, allowance, false, today).length;
  const F = S === settings.dailyGoal ? P : buildStudyQueue(decks, settings.dailyGoal, allowance, false, today).length;
  const minutes = Math.ceil(P * MINUTES_PER_CARD);
  return {
    N,
    S,
    P,
    F,
    allowance,
    minutes,
    infoText: `~${minutes} min · ${P} ${P === 1 ? "card" : "cards"} · ${N} due`,
    cappedTo: F < N && P === F ? F : null,
  };
}

/** The info line's streak part for one deck ("4d streak", after a flame icon), or null. */
export function pickerStreakText(decks: readonly Pick<Deck, "streak">[]): string | null {
  const streak = decks.length === 1 ? decks[0]!.streak : 0;
  return typeof streak === "number" && streak >= 1 ? `${streak}d streak` : null;
}

/** The custom field's integer, 0 when it holds no number. */
export function customCount(field: string): number {
  const value = Number.parseInt(field, 10);
  return Number.isNaN(value) ? 0 : value;
}

/** The field after a minus (-1) or plus (+1) step: within 1..N. */
export function stepCustom(current: string, step: number, N: number): string {
  return String(Math.max(1, Math.min(N, customCount(current) + step)));
}

/** Whether the minus and plus buttons can step the field. */
export function customStepState(current: string, N: number): { canDecrease: boolean; canIncrease: boolean } {
  const value = customCount(current);
  return { canDecrease: value > 1, canIncrease: value < N };
}

/** The first reason not to start, in the picker's order, or null to go on. */
export function validateStart({ N, custom, field }: { N: number; custom: boolean; field: string }): string | null {
  if (N === 0) return NO_CARDS_DUE_MESSAGE;
  if (!custom) return null;
  const text = field.trim();
  const value = Number(text);
  if (text === "" || !Number.isFinite(value)) return CUSTOM_BLANK_MESSAGE;
  if (!Number.isInteger(value)) return CUSTOM_FRACTION_MESSAGE;
  if (value <= 0) return CUSTOM_NOT_POSITIVE_MESSAGE;
  if (value > N) return tooManyCardsMessage(N);
  return null;
}

/** Today's queue over the decks, shuffled when the setting says so. */
export function startQueue(
  decks: readonly Deck[],
  settings: Pick<Settings, "shuffle">,
  limit: number,
  allowance: number,
  random: () => number = Math.random,
  today: string = todayKey(),
  studyAhead = false,
): Card[] {
  const queue = buildStudyQueue(decks, limit, allowance, studyAhead, today);
  return settings.shuffle ? shuffleQueue(queue, random) : queue;
}

export type StartResult = { session: StudySession } | { message: string };

const allowanceOf = (data: AppData, today: string): number => remainingNewToday(data.decks, data.settings.newCardsPerDay, today);
const someDue = (decks: readonly Deck[], today: string): boolean => decks.some((deck) => dueCards(deck, today).length > 0);

export interface PickerStart {
  data: AppData;
  /** A deck's id, or "mixed" for all decks. */
  deckId: string;
  mode: unknown;
  /** The chosen preset, or "custom". */
  choice: number | "custom";
  /** The custom field's text. */
  field: string;
  now: Date;
  random?: () => number;
}

/** The picker's "Start session": its checks, then the session. */
export function startFromPicker({ data, deckId, mode, choice, field, now, random }: PickerStart): StartResult {
  const today = todayKey(now);
  const deck = deckId === MIXED ? undefined : data.decks.find((candidate) => candidate.id === deckId);
  const decks = deckId === MIXED ? data.decks : deck ? [deck] : [];
  const N = dueCount(decks, today);
  const custom = choice === "custom";
  const message = validateStart({ N, custom, field });
  if (message !== null) return { message };

  const chosen = custom ? customCount(field) : choice;
  const { settings } = data;
  const cards = startQueue(decks, settings, sessionSize(chosen, settings.dailyGoal), allowanceOf(data, today), random, today);
  if (cards.length === 0) return { message: NEW_CARD_LIMIT_MESSAGE };
  return {
    session: createSession({ deckId, mode, cards, goalCount: chosen, deckColour: sessionDeckColour(deck ?? MIXED), now: now.getTime() }),
  };
}

/** The dashboard's "Start review": today's queue over all decks in the default mode. */
export function startReviewSession(data: AppData, now: Date, random: () => number = Math.random): StartResult {
  const today = todayKey(now);
  const { settings } = data;
  const cards = startQueue(data.decks, settings, settings.dailyGoal, allowanceOf(data, today), random, today);
  if (cards.length === 0) return { message: someDue(data.decks, today) ? NEW_CARD_LIMIT_MESSAGE : ALL_CAUGHT_UP_MESSAGE };
  return {
    session: createSession({
      deckId: MIXED,
      mode: defaultModeOf(settings),
      cards,
      goalCount: settings.dailyGoal,
      deckColour: MIXED_DECK_COLOUR,
      now: now.getTime(),
    }),
  };
}

/** The palette's "Study <deck>": today's queue of one deck in the default mode. */
export function paletteStudy(data: AppData, deckId: string, now: Date, random: () => number = Math.random): StartResult {
  const deck = data.decks.find((candidate) => candidate.id === deckId);
  if (!deck || deck.cards.length === 0) return { message: NO_CARDS_IN_DECK_MESSAGE };
  const today = todayKey(now);
  const { settings } = data;
  const cards = startQueue([deck], settings, settings.dailyGoal, allowanceOf(data, today), random, today);
  if (cards.length === 0) return { message: someDue([deck], today) ? NEW_CARD_LIMIT_MESSAGE : NO_CARDS_DUE_MESSAGE };
  return {
    session: createSession({
      deckId: deck.id,
      mode: defaultModeOf(settings),
      cards,
      goalCount: settings.dailyGoal,
      deckColour: sessionDeckColour(deck),
      now: now.getTime(),
    }),
  };
}

/**
 * The results screen's "Another round": a new queue, studying ahead once the
 * due cards are done, over the finished session's deck or all decks. When there
 * is nothing to study, or the deck is gone, it says where to go instead.
 */
export function anotherRound(
  data: AppData,
  session: Pick<StudySession, "deckId" | "mode" | "deckColour">,
  now: Date,
  random: () => number = Math.random,
): { session: StudySession } | { leave: "screen-decks" | "screen-deck" } {
  const mixed = session.deckId === MIXED;
  const deck = mixed ? undefined : data.decks.find((candidate) => candidate.id === session.deckId);
  if (!mixed && !deck) return { leave: "screen-decks" };
  const today = todayKey(now);
  const { settings } = data;
  const decks = deck ? [deck] : data.decks;
  const cards = startQueue(decks, settings, settings.dailyGoal, allowanceOf(data, today), random, today, true);
  if (cards.length === 0) return { leave: mixed ? "screen-decks" : "screen-deck" };
  return {
    session: createSession({
      deckId: session.deckId,
      mode: session.mode,
      cards,
      goalCount: settings.dailyGoal,
      deckColour: mixed ? session.deckColour : sessionDeckColour(deck),
      now: now.getTime(),
    }),
  };
}
