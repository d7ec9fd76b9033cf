// Updates end to end: the real host, a release host on loopback and a release
// key made here. Nothing is offered for the running version; a signed newer
// build is offered, downloaded with progress, installed in place of the
// running executable, and the program restarts as that version with the
// user's data; a bad signature ends in the error state, with "Try again"
// downloading again and the executable untouched. The error path also runs in
// the real window.
import { createHash } from "node:crypto";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { appKinds, openApp, type App } from "../harness/app";
import { invokeInPage, kivoraBinary, kivoraVersion, openKivora, type KivoraPage } from "../harness/index";
import { seedCard, seedDeck, seedDocument } from "../decks/seed";
import { newerBuild } from "./newer-build";
import { makeReleaseKey, type ReleaseKey } from "./signing";
import { startUpdateServer, type UpdateServer } from "./update-server";

const DIALOG = ".update-dialog";
const WAIT = { timeout: 20_000 };
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));
const sha256 = (path: string) => createHash("sha256").update(readFileSync(path)).digest("hex");

let key: ReleaseKey;
let releases: UpdateServer;
let installDir: string;

beforeAll(async () => {
  key = makeReleaseKey();
  releases = await startUpdateServer();
});
afterAll(async () => {
  await releases?.close();
  key?.remove();
});

/** A copy of the build in a folder of its own, where an update may replace it. */
function installCopy(): string {
  installDir = mkdtempSync(join(tmpdir(), "kivora-installed-"));
  const path = join(installDir, "kivora");
  copyFileSync(kivoraBinary(), path);
  return path;
}

const updaterEnv = () => ({ KIVORA_UPDATE_MANIFEST_URL: releases.manifestUrl, KIVORA_UPDATER_PUBKEY: key.publicKeyBase64 });

/** The dialog as shown: its label, heading, body text, progress and buttons. */
const DIALOG_VIEW = `
  const dialog = document.querySelector(".update-dialog");
  if (!dialog) return null;
  const text = (el) => el?.textContent.trim() ?? null;
  const bar = dialog.querySelector('[role="progressbar"]');
  return {
    label: text(dialog.querySelector(".update-eyebrow")),
    heading: text(dialog.querySelector("h2")),
    notes: text(dialog.querySelector(".update-notes")),
    status: text(dialog.querySelector('[role="status"]')),
    error: text(dialog.querySelector('[role="alert"]')),
    progress: bar ? Number(bar.getAttribute("aria-valuenow")) : null,
    buttons: [...dialog.querySelectorAll("button")].map((b) => (b.getAttribute("aria-label") ?? text(b)) + (b.disabled ? " (disabled)" : "")),
  };
`;
interface DialogView {
  label: string;
  heading: string;
  notes: string | null;
  status: string | null;
  error: string | null;
  progress: number | null;
  buttons: string[];
}

/** A press on the dim backdrop beside the dialog. */
const BACKDROP_PRESS = `document.querySelector(".update-dialog").parentElement.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));`;

describe("the update check in chromium", () => {
  let opened: KivoraPage | undefined;
  afterEach(async () => {
    await opened?.close();
    opened = undefined;
    rmSync(installDir, { recursive: true, force: true });
  });

  it("shows nothing for the running version, and nothing but a log line when the check fails", async () => {
    releases.offer(null, kivoraVersion);
    const before = releases.checks();
    opened = await openKivora({ binary: installCopy(), env: updaterEnv() });
    await expect.poll(() => releases.checks(), WAIT).toBe(before + 1);
    await pause(1500);
    expect(await opened.page.evaluate(`document.querySelector("${DIALOG}") !== null`)).toBe(false);
    expect(opened.console.filter((line) => line.includes("Update check failed"))).toEqual([]);
    await opened.close();

    // A release host that is not there: one log line, no dialog.
    opened = await openKivora({ binary: join(installDir, "kivora"), env: { ...updaterEnv(), KIVORA_UPDATE_MANIFEST_URL: "http://127.0.0.1:9/updates/latest.json" } });
    await expect.poll(() => opened!.console.filter((line) => line.startsWith("error: Update check failed:")).length, WAIT).toBe(1);
    expect(await opened.page.evaluate(`document.querySelector("${DIALOG}") !== null`)).toBe(false);
  });

  it("downloads a signed newer build with progress, installs it and restarts as that version with the data intact", async () => {
    const next = newerBuild();
    const installed = installCopy();
    const dataDir = mkdtempSync(join(tmpdir(), "kivora-update-data-"));
    const document = seedDocument([seedDeck("Spanish", [seedCard({ front: "hola", back: "hello" })])]);
    writeFileSync(join(dataDir, "kivora-data.json"), JSON.stringify(document));
    const executable = readFileSync(next.path);
    releases.offer({ version: next.version, notes: "Faster start.\nSafer updates.", executable, signature: key.sign(next.path, next.version) });
    releases.holdAfter(Math.floor(executable.length / 4));
    try {
      opened = await openKivora({ binary: installed, dataDir, env: updaterEnv() });
      const { page, server } = opened;
      const view = () => page.evaluate(`(() => {${DIALOG_VIEW}})()`) as Promise<DialogView | null>;

      await expect.poll(view, WAIT).toMatchObject({
        label: "Update available",
        heading: `Kivora ${next.version}`,
        notes: "Faster start.\nSafer updates.",
        buttons: ["Close", "Later", "Update and restart"],
      });
      await page.getByRole("button", { name: "Update and restart" }).click();

      // Held at a quarter of the file: the bar and the text show how far it got.
      await expect.poll(async () => (await view())?.progress ?? 0, WAIT).toBeGreaterThan(0);
      const downloading = (await view())!;
      expect(downloading.progress).toBeLessThanOrEqual(25);
      expect(downloading.status).toBe(`Downloading update — ${downloading.progress}%`);
      expect(downloading.buttons).toEqual(["Installing… (disabled)"]);
      await page.evaluate(BACKDROP_PRESS);
      await page.keyboard.press("Escape");
      await pause(300);
      expect(await view()).not.toBeNull();

      const pid = server.process.pid;
      releases.releaseHeld();
      // The same process becomes the new version at the same address, and the page loads it by itself.
      await expect.poll(() => server.output().match(/Kivora is running at /g)?.length ?? 0, WAIT).toBe(2);
      expect(server.output().match(/Kivora is running at (\S+)/g)).toEqual([`Kivora is running at ${server.url}`, `Kivora is running at ${server.url}`]);
      await expect.poll(() => page.evaluate("window.__KIVORA__?.version").catch(() => null), WAIT).toBe(next.version);
      expect(server.process.pid).toBe(pid);
      expect(server.process.exitCode).toBeNull();
      expect(sha256(installed)).toBe(sha256(next.path));
      expect(statSync(installed).mode & 0o111).toBe(0o111);

      // The user's document, read back through the new version.
      const stored = JSON.parse(await invokeInPage<string>(page, "read_data")) as { decks: { name: string; cards: { front: string }[] }[] };
      expect(stored.decks.map((deck) => [deck.name, deck.cards.map((card) => card.front)])).toEqual([["Spanish", ["hola"]]]);
      // The new version asks again and finds itself up to date.
      await page.locator('[data-screen="screen-auth"]').waitFor(WAIT);
      await pause(1500);
      expect(await view()).toBeNull();
    } finally {
      rmSync(dataDir, { recursive: true, force: true });
    }
  });
});

describe.each(appKinds())("a bad signature in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
    rmSync(installDir, { recursive: true, force: true });
  });

  it("ends in the error state, and \"Try again\" downloads again, with the executable untouched", async () => {
    const next = newerBuild();
    const installed = installCopy();
    const before = sha256(installed);
    // A signature by the right key, but of other bytes.
    releases.offer({ version: next.version, executable: readFileSync(next.path), signature: key.sign(installed, next.version) });
    app = await openApp(kind, { binary: installed, env: updaterEnv() });
    const view = () => app!.evaluate<DialogView | null>(DIALOG_VIEW);

    await expect.poll(view, WAIT).toMatchObject({ notes: "A new version of Kivora is ready to install.", buttons: ["Close", "Later", "Update and restart"] });
    const downloads = releases.downloads();
    await app.click({ role: "button", name: "Update and restart" });
    await expect.poll(async () => (await view())?.error, WAIT).toBeTruthy();
    const failed = (await view())!;
    expect(failed.error).not.toBe("Something went wrong installing the update.");
    expect(failed.buttons).toEqual(["Dismiss", "Try again"]);
    expect(releases.downloads()).toBe(downloads + 1);
    // Only the prompt closes from the backdrop.
    await app.evaluate(BACKDROP_PRESS);
    await pause(300);
    expect(await view()).toMatchObject({ error: failed.error });

    await app.click({ role: "button", name: "Try again" });
    await expect.poll(() => releases.downloads(), WAIT).toBe(downloads + 2);
    await expect.poll(async () => (await view())?.error, WAIT).toBe(failed.error);
    expect(sha256(installed)).toBe(before);

    await app.click({ role: "button", name: "Dismiss" });
    await expect.poll(view, WAIT).toBeNull();
    expect(app.errors()).toEqual([]);
  });
});
