// Updates end to end: the real host, releases signed by scripts/release with a
// key made here and served on loopback. Nothing is offered for the running
// version, and a failed check only logs; a signed newer build is offered,
// downloaded with progress, installed in place of the running executable, and
// the program restarts as that version with the user's data, in browser mode
// and in the window; the offer waits for the release notes; a bad signature
// ends in the error state, with "Try again" downloading again and the
// executable untouched, in Chromium and in the window.
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, readlinkSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { appKinds, desktopRequired, openApp, signUp, skipOnboarding, type App } from "../harness/app";
import { childProcesses, desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession } from "../harness/desktop";
import { NEWEST_RELEASE, TEST_ACCOUNT } from "../harness/sign-up";
import { hostEnv, invokeInPage, kivoraBinary, openKivora, type KivoraPage } from "../harness/index";
import { nextKivoraBinary, nextVersion } from "../harness/update-release";
import { seedCard, seedDeck, seedDocument } from "../decks/seed";
import { openReleases, type Releases } from "./publish";
import { pause } from "../harness/tour";

const WAIT = { timeout: 20_000 };
const sha256 = (path: string) => createHash("sha256").update(readFileSync(path)).digest("hex");

/** The dialog as shown: its label, heading, body text, progress and buttons; null when closed. */
const DIALOG_VIEW = `
  const dialog = document.querySelector(".update-dialog");
  if (!dialog) return null;
  const text = (el) => el?.textContent.trim() ?? null;
  const bar = dialog.querySelector('[role="progressbar"]');
  return {
    label: text(dialog.querySelector(".dialog-eyebrow")),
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

let releases: Releases;
beforeAll(async () => {
  releases = await openReleases();
});
afterAll(async () => {
  await releases?.close();
});

describe("updates in chromium", () => {
  let opened: KivoraPage | undefined;
  afterEach(async () => {
    await opened?.close();
    opened = undefined;
  });
  const dialogView = (page: KivoraPage["page"]) => page.evaluate(`(() => {${DIALOG_VIEW}})()`) as Promise<DialogView | null>;

  it("shows nothing for the running version, and only a log line when the check fails", async () => {
    releases.publish(kivoraBinary());
    const checks = releases.host.checks();
    opened = await openKivora({ binary: releases.installCopy(), env: releases.env });
    await expect.poll(() => releases.host.checks(), WAIT).toBe(checks + 1);
    await pause(1500);
    expect(await dialogView(opened.page)).toBeNull();
    expect(opened.console.filter((line) => line.includes("Update check failed"))).toEqual([]);
    await opened.close();

    // No release host at the address: one line in the log, no dialog.
    opened = await openKivora({ binary: releases.installCopy(), env: { ...releases.env, KIVORA_UPDATE_MANIFEST_URL: "http://127.0.0.1:9/updates/latest.json" } });
    await expect.poll(() => opened!.console.filter((line) => line.startsWith("warning: Update check failed:")).length, WAIT).toBe(1);
    await pause(500);
    expect(await dialogView(opened.page)).toBeNull();
  });

  it("downloads a signed newer build with progress, installs it and restarts as that version with the data intact", async () => {
    const published = releases.publish(nextKivoraBinary(), "Faster start.\nSafer updates.");
    const installed = releases.installCopy();
    const dataDir = mkdtempSync(join(tmpdir(), "kivora-update-data-"));
    writeFileSync(join(dataDir, "kivora-data.json"), JSON.stringify(seedDocument([seedDeck("Spanish", [seedCard({ front: "hola", back: "hello" })])])));
    releases.host.holdAfter(Math.floor(statSync(published).size / 4));
    try {
      opened = await openKivora({ binary: installed, dataDir, env: releases.env });
      const { page, server } = opened;
      const view = () => dialogView(page);

      await expect.poll(view, WAIT).toEqual({
        label: "Update available",
        heading: `Kivora ${nextVersion}`,
        notes: "Faster start.\nSafer updates.",
        status: null,
        error: null,
        progress: null,
        buttons: ["Close", "Later", "Update and restart"],
      });
      await page.getByRole("button", { name: "Update and restart" }).click();

      // Held at a quarter of the file: the bar and the text say how far it got, and nothing closes the dialog.
      await expect.poll(async () => (await view())?.progress ?? 0, WAIT).toBeGreaterThan(0);
      const downloading = (await view())!;
      expect(downloading.progress).toBeLessThanOrEqual(25);
      expect(downloading).toMatchObject({ status: `Downloading update — ${downloading.progress}%`, buttons: ["Installing… (disabled)"] });
      await page.evaluate(BACKDROP_PRESS);
      await page.keyboard.press("Escape");
      await pause(300);
      expect(await view()).toMatchObject({ buttons: ["Installing… (disabled)"] });

      const pid = server.process.pid;
      releases.host.releaseHeld();
      // The same process becomes the new version at the same address, and the page loads it by itself.
      await expect.poll(() => server.output().match(/Kivora is running at \S+/g), WAIT).toEqual([`Kivora is running at ${server.url}`, `Kivora is running at ${server.url}`]);
      await expect.poll(() => page.evaluate("window.__KIVORA__?.version").catch(() => null), WAIT).toBe(nextVersion);
      expect(server.process.pid).toBe(pid);
      expect(server.process.exitCode).toBeNull();
      expect(sha256(installed)).toBe(sha256(nextKivoraBinary()));
      expect(statSync(installed).mode & 0o111).toBe(0o111);

      // The user's document, read back through the new version.
      const stored = JSON.parse(await invokeInPage<string>(page, "read_data")) as { decks: { name: string; cards: { front: string }[] }[] };
      expect(stored.decks.map((deck) => [deck.name, deck.cards.map((card) => card.front)])).toEqual([["Spanish", ["hola"]]]);
      // The new version checks again and finds itself up to date.
      await page.locator('[data-screen="screen-auth"]').waitFor(WAIT);
      await expect.poll(() => releases.host.checks(), WAIT).toBeGreaterThanOrEqual(2);
      await pause(1500);
      expect(await view()).toBeNull();
      // The browser reports the old host's event stream cut off by the restart; the interface itself reports nothing.
      expect(opened.console.filter((line) => /^(error|warning|pageerror):/.test(line) && !line.includes("Failed to load resource"))).toEqual([]);
    } finally {
      rmSync(dataDir, { recursive: true, force: true });
    }
  });
});

describe("the update offer among the other dialogs in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("waits until the release notes that open after a restart are closed", async () => {
    releases.publish(kivoraBinary());
    app = await openApp("chromium", { binary: releases.installCopy(), env: releases.env });
    await app.waitForScreen("screen-auth");
    await signUp(app, TEST_ACCOUNT);
    await skipOnboarding(app);

    // The next start finds both an update and unread release notes: the notes come first.
    releases.publish(nextKivoraBinary());
    await app.evaluate(`localStorage.removeItem("kivora-last-seen-version");`);
    await app.reload();
    await app.waitForVisible({ role: "heading", name: `Version: ${NEWEST_RELEASE}` });
    await pause(1000);
    expect(await app.evaluate<boolean>(`return document.querySelector(".update-dialog") !== null;`)).toBe(false);
    await app.click({ role: "button", name: "Got it" });
    await app.waitForVisible({ role: "heading", name: `Kivora ${nextVersion}` });
    await expect.poll(() => app!.evaluate<boolean>(`return document.querySelector(".whats-new-dialog") !== null;`), WAIT).toBe(false);
    expect(app.errors()).toEqual([]);
  });
});

describe.each(appKinds())("a bad signature in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("ends in the error state, and \"Try again\" downloads again, with the executable untouched", async () => {
    releases.publishTampered(nextKivoraBinary());
    const installed = releases.installCopy();
    const before = sha256(installed);
    app = await openApp(kind, { binary: installed, env: releases.env });
    const view = () => app!.evaluate<DialogView | null>(DIALOG_VIEW);

    await expect.poll(view, WAIT).toMatchObject({ notes: "A new version of Kivora is ready to install.", buttons: ["Close", "Later", "Update and restart"] });
    const downloads = releases.host.downloads();
    await app.click({ role: "button", name: "Update and restart" });
    await expect.poll(async () => (await view())?.error, WAIT).toBeTruthy();
    const failed = (await view())!;
    expect(failed.error).toMatch(/signature/i);
    expect(failed.buttons).toEqual(["Dismiss", "Try again"]);
    expect(releases.host.downloads()).toBe(downloads + 1);
    // Only the prompt closes from the backdrop.
    await app.evaluate(BACKDROP_PRESS);
    await pause(300);
    expect(await view()).toMatchObject({ error: failed.error });

    await app.click({ role: "button", name: "Try again" });
    await expect.poll(() => releases.host.downloads(), WAIT).toBe(downloads + 2);
    await expect.poll(async () => (await view())?.error, WAIT).toBe(failed.error);
    expect(sha256(installed)).toBe(before);

    await app.click({ role: "button", name: "Dismiss" });
    await expect.poll(view, WAIT).toBeNull();
    expect(app.errors()).toEqual([]);
  });
});

const desktop = desktopTestsAvailable();
if (!desktop.ok && desktopRequired()) throw new Error(`the window tests cannot run: ${desktop.reason}`);

describe.skipIf(!desktop.ok)("updating in the window", () => {
  it("installs the signed newer build from the dialog and runs it in the same process with the data intact", async () => {
    releases.publish(nextKivoraBinary());
    const installed = releases.installCopy();
    const dataDir = mkdtempSync(join(tmpdir(), "kivora-update-window-"));
    const decks = [seedDeck("Spanish", [seedCard({ front: "hola", back: "hello" })])];
    writeFileSync(join(dataDir, "kivora-data.json"), JSON.stringify(seedDocument(decks)));
    const display = await startXvfb();
    const driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name, ...releases.env }));
    let pid: number | undefined;
    try {
      const session = await WebDriverSession.open(driver, [], installed);
      [pid] = childProcesses(driver.pid, "kivora");
      expect(pid).toBeDefined();
      const webProcesses = () => [...childProcesses(pid!, "WebKitWebProces"), ...childProcesses(pid!, "WebKitNetworkPr")];
      const before = webProcesses();

      await expect.poll(() => session.execute<DialogView | null>(DIALOG_VIEW), WAIT).toMatchObject({ heading: `Kivora ${nextVersion}` });
      const install = await session.findByScript(
        `return [...document.querySelectorAll(".update-dialog button")].find((button) => button.textContent.trim() === "Update and restart") ?? null;`,
      );
      // The page goes away with the restart, possibly before the driver hears back.
      await session.clickElement(install!).catch(() => undefined);

      // The old web view ends and a new one starts, in the same process, now running the new executable.
      await expect.poll(() => webProcesses().filter((p) => before.includes(p)), WAIT).toEqual([]);
      await expect.poll(() => webProcesses().length, WAIT).toBeGreaterThan(0);
      expect(childProcesses(driver.pid, "kivora")).toEqual([pid]);
      expect(readlinkSync(`/proc/${pid}/exe`)).toBe(installed);
      expect(sha256(installed)).toBe(sha256(nextKivoraBinary()));
      expect(JSON.parse(readFileSync(join(dataDir, "kivora-data.json"), "utf8")).decks).toEqual(decks);
    } finally {
      if (pid !== undefined && childProcesses(driver.pid, "kivora").includes(pid)) process.kill(pid, "SIGTERM");
      await driver.stop();
      await display.stop();
      rmSync(dataDir, { recursive: true, force: true });
    }
  });
});
