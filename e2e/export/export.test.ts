// Export end to end, through the real host: one deck as a Kivora file, CSV and
// TSV from the deck screen, every deck from the palette, with the downloaded
// bytes compared to the expected text; then the exports read back through the
// deck screen's import dialog and the data file compared. The main path runs in
// Chromium and in the real window; the rest in Chromium, except the failed
// download, which only the window can report.
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { writeAnkiPackage } from "../harness/index";
import { cardContent, decksOnDisk, seedDeck, seedDocument, type JsonDeck } from "../decks/seed";
import { Downloads, makeDownloadDir, type DownloadedFile } from "./downloads";
import { allDecksText, anatomy, deckFileText, pharmacology, pharmacologyText, todayKey, withoutId } from "./seed";

const account = { name: "Ada", email: "ada-export@example.test", password: "export-secret-4" };
const kinds = appKinds();

interface Session {
  app: App;
  downloads: Downloads;
  /** The file every open-file dialog answers with. */
  pickFile: string;
  folder: string;
}

let session: Session | undefined;
afterEach(async () => {
  await session?.app.close();
  if (session) rmSync(session.folder, { recursive: true, force: true });
  session = undefined;
});

async function start(kind: (typeof kinds)[number], decks: JsonDeck[], env: Record<string, string> = {}): Promise<Session> {
  const folder = makeDownloadDir();
  const downloadDir = join(folder, "downloads");
  mkdirSync(downloadDir);
  const pickFile = join(folder, "picked");
  const app = await openApp(kind, { data: seedDocument(decks), env: { KIVORA_PICK_FILE: pickFile, KIVORA_DOWNLOAD_DIR: downloadDir, ...env } });
  session = { app, downloads: new Downloads(app, downloadDir), pickFile, folder };
  await app.waitForScreen("screen-auth");
  await signUp(app, account);
  return session;
}

const deckOnDisk = (app: App, name: string): JsonDeck => {
  const deck = decksOnDisk(app).find((candidate) => candidate.name === name);
  if (!deck) throw new Error(`no deck ${name} on disk`);
  return deck;
};

/**
 * Waits until no dialog is left, not even one fading out: a palette reopened
 * while it fades out comes back as it was, and a click may land on the fading one.
 */
async function noDialog(app: App): Promise<void> {
  await expect.poll(() => app.evaluate<number>(`return document.querySelectorAll('[role="dialog"]').length;`), { timeout: 10_000 }).toBe(0);
}

/** Opens a deck's screen through the palette's "View" entry. */
async function openDeck(app: App, name: string): Promise<void> {
  await noDialog(app);
  await app.press("Control+k");
  await app.type(`view ${name}`);
  await app.waitForVisible({ css: ".palette-entry", text: `View ${name}` });
  await app.press("Enter");
  await app.waitForScreen("screen-deck");
  await app.waitForVisible({ role: "heading", name });
}

/** Opens the deck screen's "More" menu and chooses an entry. */
async function deckMenu(app: App, entry: string): Promise<void> {
  await noDialog(app);
  await app.click({ role: "button", name: "More" });
  await app.click({ role: "menuitem", name: entry });
}

/** Exports the open deck in one format and returns the one file written. */
async function exportOpenDeck(s: Session, deckName: string, tile: string, toast: string): Promise<DownloadedFile> {
  const [file] = await s.downloads.during(
    async () => {
      await deckMenu(s.app, "Export");
      await s.app.waitForVisible({ role: "dialog", name: `Export "${deckName}"` });
      await s.app.click({ role: "button", name: tile });
    },
    toast,
    1,
  );
  return file!;
}

/** The `exportedAt` a Kivora file carries, checked to be this run's. */
function exportedAt(text: string, since: number): string {
  const stamp = (JSON.parse(text) as { exportedAt: string }).exportedAt;
  expect(stamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  expect(Date.parse(stamp)).toBeGreaterThanOrEqual(since - 1000);
  return stamp;
}

/** Chooses `file` as the next picked file and imports it into the open deck from the given tile. */
async function importIntoOpenDeck(s: Session, text: string, tile: string, toast: string): Promise<void> {
  writeFileSync(s.pickFile, text);
  await deckMenu(s.app, "Import");
  await s.app.click({ role: "button", name: tile });
  await s.app.waitForToast(toast);
}

describe.each(kinds)("export main path in %s", (kind) => {
  it("exports a deck in each format and every deck from the palette, and reads the exports back", async () => {
    const since = Date.now();
    const s = await start(kind, [pharmacology(), anatomy(), seedDeck("Restored"), seedDeck("From CSV"), seedDeck("From TSV")]);
    const { app } = s;
    const stored = deckOnDisk(app, "Pharmacology");
    const today = todayKey();

    await openDeck(app, "Pharmacology");
    const deckFile = await exportOpenDeck(s, "Pharmacology", "Kivora file (.kivora)", "Deck exported as Pharmacology.kivora");
    expect(deckFile.name).toBe("Pharmacology.kivora");
    expect(deckFile.text).toBe(deckFileText(stored, exportedAt(deckFile.text, since)));
    expect(deckFile.text).not.toContain('"description"');

    const csv = await exportOpenDeck(s, "Pharmacology", "CSV", "Deck exported as CSV");
    expect(csv).toEqual({ name: `Pharmacology-${today}.csv`, text: pharmacologyText(false) });
    const tsv = await exportOpenDeck(s, "Pharmacology", "TSV", "Deck exported as TSV");
    expect(tsv).toEqual({ name: `Pharmacology-${today}.tsv`, text: pharmacologyText(true) });

    // The palette: one Kivora file per deck.
    await noDialog(app);
    const all = await s.downloads.during(
      async () => {
        await app.press("Control+k");
        await app.type("Export all decks");
        await app.waitForVisible({ css: ".palette-entry", text: "Export all decks" });
        await app.press("Enter");
      },
      "Exported 5 decks",
      5,
    );
    const onDisk = decksOnDisk(app);
    expect(all.map((file) => file.name)).toEqual(["Anatomy.kivora", "From CSV.kivora", "From TSV.kivora", "Pharmacology.kivora", "Restored.kivora"]);
    for (const file of all) {
      const deck = onDisk.find((candidate) => `${candidate.name}.kivora` === file.name)!;
      expect(file.text).toBe(deckFileText(deck, exportedAt(file.text, since)));
    }

    // Back in: the Kivora file restores every field, progress included; CSV and TSV the content, as new cards.
    await openDeck(app, "Restored");
    await importIntoOpenDeck(s, deckFile.text, "Kivora file (.kivora)", "7 cards imported");
    await expect.poll(() => deckOnDisk(app, "Restored").cards.map(withoutId)).toEqual(stored.cards.map(withoutId));
    const originalIds = new Set(stored.cards.map((card) => card.id));
    expect(deckOnDisk(app, "Restored").cards.filter((card) => originalIds.has(card.id))).toEqual([]);

    for (const [deck, file] of [["From CSV", csv], ["From TSV", tsv]] as const) {
      await openDeck(app, deck);
      await importIntoOpenDeck(s, file.text, "CSV / TSV", "7 cards imported");
      await expect.poll(() => deckOnDisk(app, deck).cards.map(cardContent)).toEqual(stored.cards.map(cardContent));
      for (const card of deckOnDisk(app, deck).cards) expect(card).toMatchObject({ due: null, reps: 0, interval: 1, ease: 2.5, correctCount: 0, ratings: [] });
    }
    // Nothing else changed on the way.
    expect(deckOnDisk(app, "Pharmacology")).toEqual(stored);
    expect(app.errors()).toEqual([]);
  });
});

describe("export and import in chromium", () => {
  it("exports every deck from the decks screen as CSV and TSV", async () => {
    const s = await start("chromium", [pharmacology(), anatomy(), seedDeck("Empty")]);
    const today = todayKey();
    await s.app.press("Control+d");
    await s.app.waitForScreen("screen-decks");
    for (const [tile, tab] of [["CSV", false], ["TSV", true]] as const) {
      await noDialog(s.app);
      const files = await s.downloads.during(
        async () => {
          await s.app.click({ role: "button", name: "Export all" });
          await s.app.waitForVisible({ role: "dialog", name: "Export all decks" });
          await s.app.click({ role: "button", name: tile });
        },
        `Exported all decks as ${tile}`,
        1,
      );
      expect(files).toEqual([{ name: `kivora-all-decks-${today}.${tab ? "tsv" : "csv"}`, text: allDecksText(tab) }]);
    }
  });

  it("says so when there is no deck to export", async () => {
    const s = await start("chromium", []);
    await s.app.press("Control+k");
    await s.app.type("Export all decks");
    await s.app.press("Enter");
    await s.app.waitForToast("No decks to export");
    await new Promise((wait) => setTimeout(wait, 500));
    expect(s.downloads.started).toBe(0);
  });

  it("imports an Anki package, and refuses broken files without touching the deck", async () => {
    const s = await start("chromium", [anatomy()]);
    await openDeck(s.app, "Anatomy");
    const before = deckOnDisk(s.app, "Anatomy");

    await importIntoOpenDeck(s, "{ not json", "Kivora file (.kivora)", "Not a valid Kivora deck file");
    await importIntoOpenDeck(s, "only one field\n ,no front\n", "CSV / TSV", "No valid rows found");
    await importIntoOpenDeck(s, "not a zip archive", "Anki deck (.apkg)", "Import failed:");
    expect(deckOnDisk(s.app, "Anatomy")).toEqual(before);

    // A current package keeps its notes in collection.anki21b behind a placeholder collection.anki2.
    writeAnkiPackage(join(s.folder, "vocabulary.apkg"), 6, "current");
    copyFileSync(join(s.folder, "vocabulary.apkg"), s.pickFile);
    await deckMenu(s.app, "Import");
    await s.app.click({ role: "button", name: "Anki deck (.apkg)" });
    await s.app.waitForToast("Imported 6 cards");
    await expect.poll(() => deckOnDisk(s.app, "Anatomy").cards.length).toBe(7);
    const added = deckOnDisk(s.app, "Anatomy").cards.slice(1);
    expect(added[0]).toMatchObject({ type: "basic", front: "Word 0 & meaning", due: null, reps: 0 });
    expect(added.every((card) => card.type === "basic" && card.front !== "")).toBe(true);
  });
});

describe.runIf(kinds.includes("window"))("a download the window cannot write", () => {
  it("shows an error instead of the success message", async () => {
    // The downloads folder is a file: the host cannot save anything in it.
    const blocker = join(makeDownloadDir(), "not-a-folder");
    writeFileSync(blocker, "");
    const s = await start("window", [anatomy()], { KIVORA_DOWNLOAD_DIR: blocker });
    await openDeck(s.app, "Anatomy");
    await deckMenu(s.app, "Export");
    await s.app.click({ role: "button", name: "CSV" });
    await s.app.waitForToast("Export failed:");
    const toasts = await s.app.evaluate<string[]>(`return [...document.querySelectorAll(".toast")].map((toast) => toast.textContent);`);
    expect(toasts.some((toast) => toast.includes("Deck exported"))).toBe(false);
  });
});
