// The decks screen and its dialogs through the real host. After every change
// the data file on disk must hold exactly the decks the change leaves.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const TODAY = (() => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
})();

interface StoredDeck {
  id: string;
  name: string;
  cards: { id: string }[];
  [member: string]: unknown;
}

function card(id: string, fields: Record<string, unknown> = {}) {
  return {
    id, type: "basic", front: `Front ${id}`, back: `Back ${id}`, tags: ["verbs"], createdAt: "2025-01-01T00:00:00.000Z",
    due: "2025-01-02", interval: 6, ease: 2.5, reps: 3, correctCount: 2, ratings: [4, 2, 4], stability: 5.5, fsrsDifficulty: 4.2,
    lastReview: "2024-12-27", introducedOn: "2024-12-01", ...fields,
  };
}

/** A stored deck with progress, an extra member the program does not know, and two reviewed cards. */
const SPANISH = {
  id: "00000000-0000-4000-8000-000000000001",
  name: "Spanish",
  emoji: "globe",
  iconColor: "#38bdf8",
  colour: "#f0f0f0",
  subject: "Languages",
  cards: [card("c1"), card("c2")],
  createdAt: "2025-01-01T00:00:00.000Z",
  // Studied today, so the loader keeps its streak.
  lastStudied: String(Date.now() - 3_600_000),
  streak: 4,
  accuracyHistory: [80, 90],
  shelf: { position: 3 },
};

const seeded = (decks: unknown[] = [SPANISH], settings: Record<string, unknown> = {}) => ({
  decks,
  settings: { theme: "dark", hasCompletedOnboarding: true, ...settings },
  stats: {},
});

async function storedDocument(app: App): Promise<{ decks: StoredDeck[]; settings: Record<string, unknown> }> {
  try {
    return JSON.parse(await readFile(join(app.dataDir, "kivora-data.json"), "utf8"));
  } catch {
    return { decks: [], settings: {} };
  }
}

/** Waits until the data file holds exactly these decks (saves land shortly after each change). */
async function expectStoredDecks(app: App, decks: unknown[]): Promise<StoredDeck[]> {
  await expect.poll(async () => (await storedDocument(app)).decks, { timeout: 10_000, interval: 100 }).toEqual(decks);
  return (await storedDocument(app)).decks;
}

async function openDeckMenu(app: App, deck: string, entry: string): Promise<void> {
  await app.click({ label: `Options for ${deck}` });
  await app.click({ role: "menuitem", name: entry });
}

async function clearField(app: App, label: string): Promise<void> {
  await app.click({ label });
  await app.press("Control+a");
  await app.press("Backspace");
}

async function backToDecks(app: App): Promise<void> {
  await app.click({ role: "button", name: "All decks" });
  await app.waitForScreen("screen-decks");
}

describe.each(appKinds())("decks main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("creates, edits, duplicates, merges and deletes decks, and the data file follows each step", async () => {
    app = await openApp(kind, { data: seeded() });
    await app.waitForScreen("screen-auth");
    await signUp(app, { name: "Ada", email: `ada-${kind}@example.test`, password: "decks-main-path-7" });
    await app.click({ role: "button", name: "Decks" });
    await app.waitForScreen("screen-decks");
    await app.waitForVisible({ css: ".decks-count", text: "1 deck · 2 cards · 2 due" });

    // Create through the dialog: every field, a chosen icon and colour.
    await app.click({ role: "button", name: "New deck" });
    await app.waitForVisible({ role: "heading", name: "Create a deck" });
    await app.fill({ label: "Deck name" }, "  Renal Physiology ");
    await app.fill({ label: "Subject" }, "Physiology");
    await app.click({ role: "radio", name: "heart" });
    await app.click({ role: "radio", name: "#f72585" });
    await app.fill({ label: "Description" }, "Kidneys and fluids");
    await app.click({ role: "button", name: "Create deck" });
    await app.waitForToast('"Renal Physiology" created');
    let decks = await expectStoredDecks(app, [
      SPANISH,
      {
        id: expect.stringMatching(UUID), name: "Renal Physiology", emoji: "heart", iconColor: "#f72585", colour: "#f0f0f0",
        subject: "Physiology", description: "Kidneys and fluids", cards: [], createdAt: expect.any(String), lastStudied: null, streak: 0,
      },
    ]);
    const renal = decks[1]!;

    // Edit: rename, and clear the subject, which removes the member.
    await openDeckMenu(app, "Spanish", "Edit deck");
    await app.waitForVisible({ role: "heading", name: "Edit deck" });
    await app.fill({ label: "Deck name" }, "Spanish Verbs");
    await clearField(app, "Subject");
    await app.press("Enter");
    await app.waitForToast("Deck updated");
    const { subject: _cleared, ...spanishWithoutSubject } = SPANISH;
    const spanish = { ...spanishWithoutSubject, name: "Spanish Verbs" };
    await expectStoredDecks(app, [spanish, renal]);

    // Duplicate: a fresh copy with its cards reset, shown at once.
    await openDeckMenu(app, "Spanish Verbs", "Duplicate deck");
    await app.waitForToast('"Spanish Verbs" duplicated');
    await app.waitForScreen("screen-deck");
    const reset = (original: ReturnType<typeof card>) => {
      const { stability: _s, lastReview: _l, introducedOn: _i, ...kept } = original;
      return { ...kept, id: expect.stringMatching(UUID), interval: 1, ease: 2.5, reps: 0, correctCount: 0, due: TODAY, dueDate: expect.any(Number), ratings: [] };
    };
    decks = await expectStoredDecks(app, [
      spanish,
      renal,
      {
        ...spanish, id: expect.stringMatching(UUID), name: "Spanish Verbs (copy)", createdAt: expect.any(String), lastStudied: null,
        streak: 0, accuracyHistory: [], cards: [reset(SPANISH.cards[0]!), reset(SPANISH.cards[1]!)],
      },
    ]);
    const copy = decks[2]!;
    expect(new Set([...copy.cards.map((c) => c.id), "c1", "c2", copy.id, spanish.id]).size).toBe(6);
    await backToDecks(app);

    // Merge the original into Renal: the cards, streak, study time and history join Renal, which keeps its id.
    await openDeckMenu(app, "Renal Physiology", "Merge deck");
    await app.waitForVisible({ role: "heading", name: "Merge with deck" });
    await app.click({ css: ".deck-picker-option", text: "Spanish Verbs" });
    await app.waitForVisible({ role: "heading", name: "Merge decks?" });
    await app.waitForVisible({ css: ".merge-summary-result", text: "2 cards" });
    await app.click({ role: "button", name: "Merge decks" });
    await app.waitForToast('"Spanish Verbs" merged into "Renal Physiology"');
    await app.waitForScreen("screen-deck");
    const merged = { ...renal, cards: SPANISH.cards, lastStudied: SPANISH.lastStudied, streak: 4, accuracyHistory: [80, 90] };
    await expectStoredDecks(app, [merged, copy]);
    await backToDecks(app);

    // Delete after confirming.
    await openDeckMenu(app, "Spanish Verbs (copy)", "Delete deck");
    await app.waitForVisible({ role: "heading", name: "Delete deck?" });
    await app.click({ css: '[role="dialog"] button', text: "Delete" });
    await app.waitForToast('"Spanish Verbs (copy)" deleted');
    await expectStoredDecks(app, [merged]);
    await app.waitForVisible({ css: ".decks-count", text: "1 deck · 2 cards · 2 due" });
    expect(app.errors()).toEqual([]);
  });
});
