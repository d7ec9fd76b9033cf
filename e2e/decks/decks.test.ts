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

/** Saves, animations and redraws may take a while in a busy window. */
const SOON = { timeout: 10_000, interval: 100 };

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
  await expect.poll(async () => (await storedDocument(app)).decks, SOON).toEqual(decks);
  return (await storedDocument(app)).decks;
}

/** Waits for the dialog with this heading to finish appearing (a driver will not type into a half-transparent field). */
async function waitForDialog(app: App, heading: string): Promise<void> {
  await app.waitForVisible({ role: "heading", name: heading });
  const settled = `const dialog = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.querySelector("h2")?.textContent === arguments[0]);
    return dialog !== undefined && getComputedStyle(dialog).opacity === "1" && getComputedStyle(dialog.parentElement).opacity === "1";`;
  await expect.poll(() => app.evaluate<boolean>(settled, heading), SOON).toBe(true);
}

async function openDeckMenu(app: App, deck: string, entry: string): Promise<void> {
  await app.click({ label: `Options for ${deck}` });
  const settled = `const menu = document.querySelector('[role="menu"]'); return menu !== null && getComputedStyle(menu).opacity === "1";`;
  await expect.poll(() => app.evaluate<boolean>(settled), SOON).toBe(true);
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
    await waitForDialog(app, "Create a deck");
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
    await waitForDialog(app, "Edit deck");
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
    await waitForDialog(app, "Merge with deck");
    await app.click({ css: ".deck-picker-option", text: "Spanish Verbs" });
    await waitForDialog(app, "Merge decks?");
    await app.waitForVisible({ css: ".merge-summary-result", text: "2 cards" });
    await app.click({ role: "button", name: "Merge decks" });
    await app.waitForToast('"Spanish Verbs" merged into "Renal Physiology"');
    await app.waitForScreen("screen-deck");
    const merged = { ...renal, cards: SPANISH.cards, lastStudied: SPANISH.lastStudied, streak: 4, accuracyHistory: [80, 90] };
    await expectStoredDecks(app, [merged, copy]);
    await backToDecks(app);

    // Delete after confirming.
    await openDeckMenu(app, "Spanish Verbs (copy)", "Delete deck");
    await waitForDialog(app, "Delete deck?");
    await app.click({ css: '[role="dialog"] button', text: "Delete" });
    await app.waitForToast('"Spanish Verbs (copy)" deleted');
    await expectStoredDecks(app, [merged]);
    await app.waitForVisible({ css: ".decks-count", text: "1 deck · 2 cards · 2 due" });
    expect(app.errors()).toEqual([]);
  });
});

describe("decks screen in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  /** Signs a new account up, then goes to the decks screen through the command palette. */
  async function openDecks(data: unknown): Promise<App> {
    const opened = await openApp("chromium", { data });
    await opened.waitForScreen("screen-auth");
    await signUp(opened, { name: "Ada", email: "ada@example.test", password: "decks-extras-8" });
    await opened.press("Control+k");
    await opened.type("go to decks");
    await opened.press("Enter");
    await opened.waitForScreen("screen-decks");
    return opened;
  }

  const visibleNames = (opened: App) =>
    opened.evaluate<string[]>(`return [...document.querySelectorAll('[aria-label="Decks"] .deck-name')].map((el) => el.textContent);`);
  const dialogOpen = (opened: App) => opened.evaluate<boolean>(`return document.querySelector('[role="dialog"]') !== null;`);

  it("dialogs follow their keyboard rules, and an older deck's emoji survives an edit", async () => {
    const legacy = { ...SPANISH, id: "00000000-0000-4000-8000-000000000002", name: "Anatomy", emoji: "🫀", subject: undefined, cards: [] };
    delete (legacy as Record<string, unknown>).subject;
    app = await openDecks(seeded([legacy]));

    // A blank name is never submitted; the name is cut at 50 characters; Enter in the subject submits.
    await app.click({ role: "button", name: "New deck" });
    await app.type("   ");
    await app.press("Enter");
    expect(await dialogOpen(app)).toBe(true);
    await app.press("Control+a");
    await app.type("x".repeat(60));
    await app.waitForVisible({ css: ".deck-counter", text: "50 / 50" });
    await app.press("Tab");
    await app.type("Bio");
    await app.press("Enter");
    await app.waitForToast(`"${"x".repeat(47)}`);
    const long = expect.objectContaining({ name: "x".repeat(50), subject: "Bio", emoji: "brain", iconColor: "#ffffff" });
    await expectStoredDecks(app, [legacy, long]);

    // Escape closes the palette above the edit dialog first, then the dialog, without saving.
    await openDeckMenu(app, "Anatomy", "Edit deck");
    await app.fill({ label: "Deck name" }, "Changed");
    await app.press("Control+k");
    await app.waitForVisible({ css: ".palette-entry" });
    await app.press("Escape");
    await expect.poll(() => app!.evaluate<number>(`return document.querySelectorAll(".palette-entry").length;`), SOON).toBe(0);
    await waitForDialog(app, "Edit deck");
    await app.press("Escape");
    await expect.poll(() => dialogOpen(app!), SOON).toBe(false);
    await expectStoredDecks(app, [legacy, long]);

    // Saving keeps the emoji when no icon was chosen; one chosen with the arrows (brain, right, down: star) replaces it.
    await openDeckMenu(app, "Anatomy", "Edit deck");
    await app.fill({ label: "Deck name" }, "Human Anatomy");
    await app.click({ role: "button", name: "Save changes" });
    await app.waitForToast("Deck updated");
    await expectStoredDecks(app, [{ ...legacy, name: "Human Anatomy" }, long]);
    await openDeckMenu(app, "Human Anatomy", "Edit deck");
    await app.click({ role: "radio", name: "brain" });
    await app.press("ArrowRight");
    await app.press("ArrowDown");
    await app.click({ label: "Deck name" });
    await app.press("Enter");
    await app.waitForToast("Deck updated");
    await expectStoredDecks(app, [{ ...legacy, name: "Human Anatomy", emoji: "star" }, long]);

    // The options menu from the keyboard: End reaches "Delete deck"; Escape backs out of the confirmation.
    await app.click({ label: "Options for Human Anatomy" });
    await app.press("End");
    await app.press("Enter");
    await waitForDialog(app, "Delete deck?");
    await app.press("Escape");
    await expect.poll(() => dialogOpen(app!), SOON).toBe(false);
    expect((await storedDocument(app)).decks).toHaveLength(2);
    expect(app.errors()).toEqual([]);
  });

  it("filters, sorts and keeps the layout in the settings; the picker searches once there are more than five decks", async () => {
    const names = ["Music", "biology", "Art", "Zoology", "Chemistry", "Physics", "Latin"];
    const decks = names.map((name, index) => ({
      ...SPANISH, id: `00000000-0000-4000-8000-00000000001${index}`, name, cards: index === 3 ? [card(`z${index}`)] : [],
    }));
    app = await openDecks(seeded(decks));
    expect(await visibleNames(app)).toEqual(["Zoology", ...names.filter((name) => name !== "Zoology")]);
    await app.click({ role: "radio", name: "A-Z" });
    await expect.poll(() => visibleNames(app!), SOON).toEqual(["Art", "biology", "Chemistry", "Latin", "Music", "Physics", "Zoology"]);

    await app.click({ role: "radio", name: "Grid" });
    await app.waitForVisible({ css: ".deck-tile", text: "Zoology" });
    await expect.poll(async () => (await storedDocument(app!)).settings.decksView, SOON).toBe("grid");

    await app.fill({ label: "Filter decks" }, "OLOG");
    await expect.poll(() => visibleNames(app!), SOON).toEqual(["biology", "Zoology"]);
    await app.fill({ label: "Filter decks" }, "qq");
    await app.waitForVisible({ role: "heading", name: 'No results for "qq"' });
    await app.click({ role: "button", name: "Clear filter" });
    await expect.poll(() => visibleNames(app!), SOON).toHaveLength(7);

    await openDeckMenu(app, "Latin", "Merge deck");
    await waitForDialog(app, "Merge with deck");
    await app.type("zz");
    await app.waitForVisible({ css: ".deck-picker-empty", text: 'No decks match "zz"' });
    await app.fill({ label: "Search decks" }, "ZOO");
    await app.press("Enter");
    await waitForDialog(app, "Merge decks?");
    await app.waitForVisible({ css: ".merge-summary-result", text: "1 cards" });
    await app.click({ role: "button", name: "Cancel" });
    await expect.poll(() => dialogOpen(app!), SOON).toBe(false);
    expect((await storedDocument(app)).decks.map((deck) => deck.name)).toEqual(names);
    expect(app.errors()).toEqual([]);
  });
});
