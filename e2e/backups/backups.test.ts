// The automatic backups through the real host: a damaged data file is offered
// the newest good copy at start and kept aside; Settings lists the copies with
// their counts and restores one after a confirmation, keeping what it replaced.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { copiesOnDisk, dataFileText, deckNamesOnDisk, documentWith, prepareFolder, setAsideFiles } from "./fixtures";

const SOON = { timeout: 10_000, interval: 100 };
const DAMAGED = JSON.stringify(documentWith({ Biology: 40 })).slice(0, 120);

const text = (app: App, selector: string) =>
  app.evaluate<string[]>(`return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent);`, selector);

describe.each(appKinds())("backups main path (%s)", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("recovers a damaged data file from the newest copy, then restores an older one from Settings", async () => {
    const folder = prepareFolder(DAMAGED, [
      { hoursAgo: 2, data: documentWith({ Biology: 3, Chemistry: 2 }) },
      { hoursAgo: 50, data: documentWith({ Biology: 1 }) },
    ]);
    const [newest, older] = folder.copies;
    app = await openApp(kind, { dataDir: folder.dataDir });

    await app.waitForScreen("screen-recovery");
    await app.waitForVisible({ role: "heading", name: "Your data could not be opened" });
    await expect.poll(() => text(app!, ".recovery-backup-counts"), SOON).toEqual(["2 decks · 5 cards"]);
    expect(dataFileText(folder.dataDir)).toBe(DAMAGED);
    expect(copiesOnDisk(folder.dataDir)).toEqual([older, newest].sort()); // the damaged file was not copied

    await app.click({ role: "button", name: "Restore this backup" });
    await app.waitForScreen("screen-auth");
    expect(deckNamesOnDisk(folder.dataDir)).toEqual(["Biology", "Chemistry"]);
    expect(setAsideFiles(folder.dataDir).map((file) => file.text)).toEqual([DAMAGED]);

    await signUp(app, TEST_ACCOUNT);
    await app.press("Control+,");
    await app.waitForScreen("screen-settings");
    await expect.poll(() => text(app!, ".backups-counts"), SOON).toEqual(["2 decks · 5 cards", "1 deck · 1 card"]);
    await app.click({ role: "switch", name: "Shuffle within session" });
    await expect.poll(() => (JSON.parse(dataFileText(folder.dataDir)) as { settings: { shuffle?: boolean } }).settings.shuffle, SOON).toBe(true);

    await app.click({ css: `[data-backup="${older}"] .backups-restore` });
    await app.waitForVisible({ role: "heading", name: "Restore this backup?" });
    await app.click({ role: "button", name: "Restore" });
    await app.waitForToast("Backup restored");
    await expect.poll(() => deckNamesOnDisk(folder.dataDir), SOON).toEqual(["Biology"]);
    // What it replaced is a copy of its own now, and the list shows it.
    await expect.poll(() => text(app!, ".backups-counts"), SOON).toEqual(["2 decks · 5 cards", "2 decks · 5 cards", "1 deck · 1 card"]);
    const kept = copiesOnDisk(folder.dataDir).map((name) => JSON.parse(readFileSync(join(folder.dataDir, "backups", name), "utf8")) as { settings: { shuffle?: boolean } });
    expect(kept.filter((copy) => copy.settings.shuffle === true)).toHaveLength(1);
    await app.press("Control+d");
    await app.waitForScreen("screen-decks");
    await app.waitForVisible({ css: '[data-screen="screen-decks"]', text: "Biology" });
    expect(await app.evaluate<boolean>(`return document.querySelector('[data-screen="screen-decks"]').textContent.includes("Chemistry");`)).toBe(false);
    // Only the boot's own report of the damaged file.
    expect(app.errors().filter((error) => !error.includes("[boot] Initialisation failed"))).toEqual([]);
  });
});

describe("backups in Chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("starts empty only after moving a damaged file aside when there is no copy", async () => {
    const folder = prepareFolder("\u0000 not a document", []);
    app = await openApp("chromium", { dataDir: folder.dataDir });
    await app.waitForScreen("screen-recovery");
    await app.waitForVisible({ css: ".recovery-backup-none", text: "There is no backup to restore." });
    // Nothing is written while the user decides, not even by a reload.
    await app.reload();
    await app.waitForScreen("screen-recovery");
    expect(dataFileText(folder.dataDir)).toBe("\u0000 not a document");

    await app.click({ role: "button", name: "Start with empty data" });
    await app.waitForScreen("screen-auth");
    expect(setAsideFiles(folder.dataDir).map((file) => file.text)).toEqual(["\u0000 not a document"]);
    expect(existsSync(join(folder.dataDir, "kivora-data.json"))).toBe(false);
  });

  it("lists a damaged copy without counts and offers no restore for it", async () => {
    const good = documentWith({ Physics: 4 });
    const folder = prepareFolder(good, [{ hoursAgo: 1, data: "{\"decks\": [" }]);
    app = await openApp("chromium", { dataDir: folder.dataDir });
    await signUp(app, TEST_ACCOUNT);
    await app.press("Control+,");
    await app.waitForScreen("screen-settings");
    // The start took a copy of the changed document; the damaged copy stays listed as it is.
    await expect.poll(() => text(app!, ".backups-counts"), SOON).toEqual(["1 deck · 4 cards", "Cannot be read"]);
    const disabled = await app.evaluate<boolean[]>(`return [...document.querySelectorAll(".backups-restore")].map((b) => b.disabled);`);
    expect(disabled).toEqual([false, true]);
  });
});
