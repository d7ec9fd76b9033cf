// Reading a stored document: what needs upgrading, the merge with the
// defaults, the upgrades of older versions and the streak resets. Everything
// here works on the parsed JSON in place and keeps members it does not know.
import { defaultSettings, defaultStats } from "./defaults";
import { localDateKey, todayKey, yesterdayKey } from "./dates";
import { entryFromReviewCount } from "./progress/credit";
import type { AppData, Card, Deck } from "./types";

type JsonObject = Record<string, unknown>;

export function isRecord(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function decksOf(doc: JsonObject): JsonObject[] {
  return Array.isArray(doc.decks) ? doc.decks.filter(isRecord) : [];
}

function cardsOf(deck: JsonObject): JsonObject[] {
  return Array.isArray(deck.cards) ? deck.cards.filter(isRecord) : [];
}

/** A reviewed card still in the older SM-2 shape: no FSRS stability yet. */
export function needsFsrsUpgrade(card: JsonObject): boolean {
  return typeof card.reps === "number" && card.reps > 0 && (card.stability === undefined || card.stability === null);
}

/** Moves one SM-2 card to FSRS-6: stability from the interval, difficulty from the ease. */
export function upgradeCardToFsrs(card: Card | JsonObject): void {
  const interval = typeof card.interval === "number" ? card.interval : 0;
  const ease = typeof card.ease === "number" ? card.ease : 2.5;
  card.stability = Math.max(interval, 0.001);
  // Ease 1.3 maps to difficulty 10, ease 2.5 to 5; the slope is 25/6.
  card.fsrsDifficulty = Math.min(10, Math.max(1, 5 + (2.5 - ease) * 4.166666666666667));
}

export interface Inspection {
  /** Reviewed cards without FSRS state. */
  cardsToUpgrade: number;
  /** True when the onboarding flag was set on an existing user's document. */
  onboardingFlagSet: boolean;
}

/**
 * Looks at a freshly parsed document before anything else changes it: counts
 * the cards that need the FSRS upgrade and marks onboarding as done for a
 * document that already holds work.
 */
export function inspectDocument(doc: JsonObject): Inspection {
  const cardsToUpgrade = decksOf(doc).reduce(
    (count, deck) => count + cardsOf(deck).filter(needsFsrsUpgrade).length,
    0,
  );

  if (!isRecord(doc.settings)) doc.settings = {};
  const settings = doc.settings as JsonObject;
  let onboardingFlagSet = false;
  if (settings.hasCompletedOnboarding === undefined || settings.hasCompletedOnboarding === null) {
    const stats = isRecord(doc.stats) ? doc.stats : {};
    const hasDecks = Array.isArray(doc.decks) && doc.decks.length > 0;
    const reviewed = typeof stats.totalReviewed === "number" && stats.totalReviewed > 0;
    const hasHistory = isRecord(stats.dailyHistory) && Object.keys(stats.dailyHistory).length > 0;
    if (hasDecks || reviewed || hasHistory) {
      settings.hasCompletedOnboarding = true;
      onboardingFlagSet = true;
    }
  }
  return { cardsToUpgrade, onboardingFlagSet };
}

/** `defaults` overlaid with the members of `stored`; a stored null counts as absent. */
function overlay(defaults: object, stored: unknown): JsonObject {
  const merged: JsonObject = { ...defaults };
  if (isRecord(stored)) {
    for (const [key, value] of Object.entries(stored)) {
      if (value !== null || !(key in merged)) merged[key] = value;
    }
  }
  return merged;
}

/** The document overlaid on fresh defaults; every member of the file is kept. */
export function mergeWithDefaults(doc: JsonObject): AppData {
  return {
    ...doc,
    decks: Array.isArray(doc.decks) ? (doc.decks as Deck[]) : [],
    settings: overlay(defaultSettings(), doc.settings),
    stats: overlay(defaultStats(), doc.stats),
  } as unknown as AppData;
}

const RETIRED_SETTINGS = ["density", "algorithm", "startingEase", "intervalModifier"] as const;

/** Converts what older versions wrote, in order. */
export function upgradeDocument(data: AppData): void {
  const stats = data.stats as unknown as JsonObject;

  if (isRecord(stats.dailyHistory)) {
    const history = stats.dailyHistory;
    for (const [day, value] of Object.entries(history)) {
      if (typeof value === "number") history[day] = entryFromReviewCount(value);
    }
  }

  if (stats.totalXp === undefined || stats.totalXp === null || stats.totalXp === 0) {
    const level = typeof stats.level === "number" && stats.level > 0 ? stats.level : 1;
    const xp = typeof stats.xp === "number" ? stats.xp : 0;
    // 100 XP for level 1, 200 for level 2, ...: the sum of the levels passed.
    stats.totalXp = (100 * (level - 1) * level) / 2 + xp;
  }

  const settings = data.settings as unknown as JsonObject;
  if (settings.defaultStudyMode === "smart" || settings.defaultStudyMode === "type-plus") {
    settings.defaultStudyMode = "classic";
  }
  for (const key of RETIRED_SETTINGS) delete settings[key];
  if (settings.flipStyle === "flip") settings.flipStyle = "horizontal";

  for (const deck of data.decks as unknown[]) {
    if (!isRecord(deck)) continue;
    for (const card of cardsOf(deck)) {
      if (typeof card.correctCount !== "number") card.correctCount = 0;
      delete card.sm2Reps;
    }
  }
}

/** Ends the overall and per-deck streaks whose last day is before yesterday. */
export function resetStaleStreaks(data: AppData, now: Date): void {
  const today = todayKey(now);
  const yesterday = yesterdayKey(now);
  const recent = (key: unknown) => key === today || key === yesterday;

  const stats = data.stats;
  const lastStudyDate: unknown = stats.lastStudyDate;
  if (lastStudyDate !== undefined && lastStudyDate !== null && lastStudyDate !== "") {
    if (!recent(lastStudyDate)) stats.streak = 0;
  } else if (typeof stats.streak === "number" && stats.streak > 0) {
    stats.streak = 0;
  }

  for (const deck of data.decks as unknown[]) {
    if (!isRecord(deck)) continue;
    const lastStudied = deck.lastStudied;
    if (lastStudied === undefined || lastStudied === null || lastStudied === "") continue;
    // An unconvertible value gives an invalid date, whose key is never recent.
    if (!recent(localDateKey(new Date(Number(lastStudied))))) deck.streak = 0;
  }
}

/** Applies the upgrade to every reviewed card still in SM-2 shape. */
export function upgradeSm2Cards(data: AppData): number {
  let upgraded = 0;
  for (const deck of data.decks as unknown[]) {
    if (!isRecord(deck)) continue;
    for (const card of cardsOf(deck)) {
      if (needsFsrsUpgrade(card)) {
        upgradeCardToFsrs(card);
        upgraded++;
      }
    }
  }
  return upgraded;
}
