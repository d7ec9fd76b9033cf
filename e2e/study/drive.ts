// Seeded study documents, the data file on disk, and the steps of a study
// session as a user takes them, for either kind of app.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { expect } from "vitest";
import { openApp, signUp, type App, type AppKind } from "../harness/app";
import { seedDocument, type JsonDeck } from "../decks/seed";

/** Today's local date key, as the interface writes it. */
export function todayKey(now = new Date()): string {
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

/** Saves land shortly after each answer; a busy window may take a while. */
export const SOON = { timeout: 10_000, interval: 100 };

/** No sounds, and faces that swap at once, so every step is settled when it shows. */
const STEADY = { hasCompletedOnboarding: true, soundEffects: false, reduceMotion: true };

export function studyDocument(decks: JsonDeck[], settings: Record<string, unknown> = {}) {
  return { ...seedDocument(decks), settings: { ...STEADY, ...settings } };
}

export interface StoredDocument {
  decks: JsonDeck[];
  stats: Record<string, unknown> & { dailyHistory?: Record<string, unknown> };
}

export async function storedDocument(app: App): Promise<StoredDocument> {
  try {
    return JSON.parse(await readFile(join(app.dataDir, "kivora-data.json"), "utf8")) as StoredDocument;
  } catch {
    return { decks: [], stats: {} };
  }
}

/** The stored card with this id, in whichever deck holds it. */
export async function storedCard(app: App, id: string): Promise<Record<string, unknown> | undefined> {
  return (await storedDocument(app)).decks.flatMap((deck) => deck.cards).find((card) => card.id === id);
}

/** Opens the app on the seeded document and signs a new account up. */
export async function openSignedIn(kind: AppKind, data: unknown, email: string): Promise<App> {
  const app = await openApp(kind, { data });
  try {
    await app.waitForScreen("screen-auth");
    await signUp(app, { name: "Ada", email, password: "study-session-5" });
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

/** From anywhere with the rail: Decks, the deck's row, its study button, the picker. */
export async function openPicker(app: App, deck: string, studyLabel: string): Promise<void> {
  await app.click({ role: "button", name: "Decks" });
  await app.waitForScreen("screen-decks");
  await app.click({ css: ".deck-name", text: deck });
  await app.waitForScreen("screen-deck");
  await app.click({ role: "button", name: studyLabel });
  await app.waitForVisible({ role: "heading", name: "Choose a study mode" });
}

/** Starts the session in the picker, with the mode tile of `mode` chosen first when given. */
export async function startInPicker(app: App, mode?: "classic" | "type" | "speed"): Promise<void> {
  if (mode) await app.click({ css: `.study-mode-tile[data-mode="${mode}"]` });
  await app.click({ role: "button", name: "Start session" });
  await app.waitForScreen("screen-study");
}

/** Waits for the header's "i of n". */
export async function expectPosition(app: App, text: string): Promise<void> {
  await app.waitForVisible({ css: ".study-progress-count", text });
}

/** The header's "i of n" now. */
export function position(app: App): Promise<string | undefined> {
  return app.evaluate<string | undefined>(`return document.querySelector(".study-progress-count")?.textContent;`);
}

/** Classic flip: Space turns the card, then a grade key 1 to 4 answers it. */
export async function flipAndGrade(app: App, key: "1" | "2" | "3" | "4"): Promise<void> {
  await app.press("Space");
  await app.waitForVisible({ css: ".grade-buttons" });
  await app.press(key);
}

/** The card on screen's view, as the study screen chose it. */
export function shownView(app: App): Promise<string | undefined> {
  return app.evaluate<string | undefined>(`return document.querySelector(".study-card-view")?.dataset.view;`);
}

export function localRecord(app: App, key: string): Promise<string | null> {
  return app.evaluate<string | null>(`return localStorage.getItem(arguments[0]);`, key);
}

/** Waits until the stored card with `id` matches. */
export async function expectStoredCard(app: App, id: string, expected: unknown): Promise<void> {
  await expect.poll(() => storedCard(app, id), SOON).toEqual(expected);
}
