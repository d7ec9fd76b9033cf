// Onboarding and what's-new end to end. The main path runs in Chromium and in
// the real window: a new user walks the introduction (which lies over the
// release notes that open a second after sign-up), ends it, reads the notes
// once, and neither comes back after a reload; the notes open again from the
// settings screen. Chromium also takes the other ways out of the introduction,
// the wait before the notes and their once-per-version rule.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { NEWEST_RELEASE, TEST_ACCOUNT } from "../harness/sign-up";
import { seedDeck } from "../decks/seed";
import { pause } from "../harness/tour";

const ONBOARDING = ".onboarding-dialog";
const WHATS_NEW = ".whats-new-dialog";

const stored = async (app: App) => JSON.parse(await readFile(join(app.dataDir, "kivora-data.json"), "utf8")) as { settings: Record<string, unknown> };
const isOpen = (app: App, css: string) => app.evaluate<boolean>(`return document.querySelector(arguments[0]) !== null;`, css);
const lastSeen = (app: App) => app.evaluate<string | null>(`return localStorage.getItem("kivora-last-seen-version");`);
/** The introduction's step as the user sees it: its heading and which dot is current. */
const STEP = `
  const dialog = document.querySelector(".onboarding-dialog");
  const steps = dialog.querySelectorAll(".onboarding-step");
  const step = steps[steps.length - 1];
  const dots = [...dialog.querySelectorAll(".onboarding-dot")];
  return { heading: step.querySelector("h2").textContent, dot: dots.findIndex((dot) => dot.dataset.current === "true"),
           widths: dots.map((dot) => Math.round(dot.getBoundingClientRect().width)), steps: steps.length };
`;
type Step = { heading: string; dot: number; widths: number[]; steps: number };
// The window under Xvfb draws slowly: waits allow for it.
const WAIT = { timeout: 15_000 };
const settledStep = (app: App) =>
  expect.poll(async () => {
    const step = await app.evaluate<Step>(STEP);
    return step.steps === 1 ? step : null;
  }, WAIT);

/** The release notes as shown: the header's texts, the highlights and the groups with their badges. */
const NOTES = `
  const dialog = document.querySelector(".whats-new-dialog");
  const text = (el) => el?.textContent.trim() ?? null;
  return {
    eyebrow: text(dialog.querySelector(".dialog-eyebrow")),
    title: text(dialog.querySelector("h2")),
    date: text(dialog.querySelector("time")),
    groups: [...dialog.querySelectorAll(".whats-new-group")].map((group) => ({
      badges: [...new Set([...group.querySelectorAll(".whats-new-badge")].map(text))],
      items: group.querySelectorAll(".whats-new-change").length,
      divided: getComputedStyle(group).borderTopStyle !== "none",
    })),
    thanks: text(dialog.querySelector(".whats-new-thanks")),
    zone: Intl.DateTimeFormat().resolvedOptions().timeZone,
  };
`;

/** Whether the middle of the introduction is what the page would click there: nothing lies over it. */
const ONBOARDING_ON_TOP = `
  const panel = document.querySelector(".onboarding-dialog");
  const box = panel.getBoundingClientRect();
  return panel.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
`;

/** A press on the backdrop beside a dialog, where a click outside it lands. */
const BACKDROP_PRESS = `
  const backdrop = document.querySelector(arguments[0]).parentElement;
  backdrop.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true }));
`;

describe.each(appKinds())("onboarding and what's-new main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("introduces a new user once, shows the release notes once, and reopens them from settings", async () => {
    app = await openApp(kind);
    await app.waitForScreen("screen-auth");
    await signUp(app, { name: "Noor", email: `noor-${kind}@example.test`, password: "intro-secret-6" }, { releaseNotesUnseen: true });

    // Step one, with its primary button focused: Enter moves on.
    await app.waitForVisible({ role: "heading", name: "Welcome to Kivora" });
    await app.waitForVisible({ css: `${ONBOARDING} p`, text: "The smarter way to remember anything." });
    await settledStep(app).toEqual({ heading: "Welcome to Kivora", dot: 0, widths: [18, 6, 6], steps: 1 });
    await app.press("Enter");
    await settledStep(app).toEqual({ heading: "How Kivora works", dot: 1, widths: [6, 18, 6], steps: 1 });
    await app.waitForVisible({ css: ".onboarding-row", text: "Kivora schedules reviews at the perfect time" });
    await app.click({ role: "button", name: "Back" });
    await settledStep(app).toMatchObject({ heading: "Welcome to Kivora", dot: 0 });
    await app.click({ role: "button", name: "Get started" });
    await app.click({ role: "button", name: "Next" });
    await settledStep(app).toMatchObject({ heading: "Create your first deck", dot: 2 });

    // The release notes opened a second after sign-up, under the introduction; neither a
    // click beside the introduction nor Escape ends it, or reaches the notes below.
    await expect.poll(() => isOpen(app!, WHATS_NEW), WAIT).toBe(true);
    expect(await app.evaluate<boolean>(ONBOARDING_ON_TOP)).toBe(true);
    await app.press("Escape");
    await app.evaluate(BACKDROP_PRESS, ".onboarding-dialog");
    await pause(400);
    expect(await isOpen(app, ONBOARDING)).toBe(true);
    expect(await isOpen(app, WHATS_NEW)).toBe(true);

    await app.click({ role: "button", name: "Skip for now" });
    await expect.poll(() => isOpen(app!, ONBOARDING), WAIT).toBe(false);
    await expect.poll(async () => (await stored(app!)).settings.hasCompletedOnboarding, WAIT).toBe(true);
    await app.waitForScreen("screen-home");

    // The newest entry, its release day as written (west of UTC too), and its groups in order.
    const notes = await app.evaluate<Record<string, unknown>>(NOTES);
    expect(notes).toEqual({
      eyebrow: "What's new",
      title: `Version: ${NEWEST_RELEASE}`,
      date: "21 September 2026",
      groups: [
        { badges: ["New"], items: 5, divided: false },
        { badges: ["Improved"], items: 9, divided: true },
        { badges: ["Fixed"], items: 13, divided: true },
        { badges: ["Removed"], items: 2, divided: true },
      ],
      thanks: "Thanks for using Kivora",
      zone: "America/Los_Angeles",
    });
    expect(await lastSeen(app)).toBeNull();
    await app.click({ role: "button", name: "Got it" });
    await expect.poll(() => isOpen(app!, WHATS_NEW), WAIT).toBe(false);
    expect(await lastSeen(app)).toBe(NEWEST_RELEASE);

    // Neither opens again.
    await app.reload();
    await app.waitForScreen("screen-home");
    await pause(2000);
    expect(await isOpen(app, ONBOARDING)).toBe(false);
    expect(await isOpen(app, WHATS_NEW)).toBe(false);

    // The settings screen opens the notes from its footer; closing them marks them seen too.
    await app.evaluate(`localStorage.removeItem("kivora-last-seen-version");`);
    await app.press("Control+,");
    await app.waitForScreen("screen-settings");
    await app.click({ role: "button", name: `Kivora · ${NEWEST_RELEASE}` });
    await app.waitForVisible({ role: "heading", name: `Version: ${NEWEST_RELEASE}` });
    await app.click({ role: "button", name: "Close" });
    await expect.poll(() => isOpen(app!, WHATS_NEW), WAIT).toBe(false);
    expect(await lastSeen(app)).toBe(NEWEST_RELEASE);
    expect((await stored(app)).settings.hasCompletedOnboarding).toBe(true);
    expect(app.errors()).toEqual([]);
  });
});

/**
 * Presses "Get started" and reports the steps at once and a few frames later:
 * how many are in the stage and where the entering one stands.
 */
const START_AND_SAMPLE = `
  const sample = () => {
    const steps = document.querySelectorAll(".onboarding-step");
    const entering = getComputedStyle(steps[steps.length - 1]);
    return { steps: steps.length, opacity: Number(entering.opacity), transform: entering.transform };
  };
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  document.querySelector(".onboarding-dialog button[data-autofocus]").click();
  // The interface draws the change in a microtask after the click, before the next frame.
  return Promise.resolve().then(() => {
    const atOnce = sample();
    return frame().then(frame).then(frame).then(() => ({ atOnce, later: sample() }));
  });
`;
type Sample = { steps: number; opacity: number; transform: string };

/** Records when sign-in completes (its welcome toast) and the release notes first appear, in page time. */
const RECORD_APPEARANCES = `
  window.__appeared = {};
  const note = () => {
    const now = performance.now();
    if (document.querySelector(".toast")) window.__appeared.signedIn ??= now;
    if (document.querySelector(".whats-new-dialog")) window.__appeared.notes ??= now;
  };
  new MutationObserver(note).observe(document.body, { childList: true, subtree: true });
`;

describe("onboarding's other ways out and what's-new's rules in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("slides the steps, and \"Create a deck\" ends onboarding with the new-deck dialog open", async () => {
    app = await openApp("chromium");
    await app.waitForScreen("screen-auth");
    await signUp(app, TEST_ACCOUNT);
    await app.waitForVisible({ role: "heading", name: "Welcome to Kivora" });
    // The next step starts 20 pixels to the right, faded, while the first one leaves.
    const { atOnce } = await app.evaluate<{ atOnce: Sample }>(START_AND_SAMPLE);
    expect(atOnce).toMatchObject({ steps: 2, transform: "matrix(1, 0, 0, 1, 20, 0)" });
    expect(atOnce.opacity).toBeLessThan(0.01);

    // The last step by keys: focus starts on its first choice and Tab goes round inside the dialog.
    await app.click({ role: "button", name: "Next" });
    await settledStep(app).toMatchObject({ heading: "Create your first deck" });
    const focused = () => app!.evaluate<string>(`return document.activeElement.textContent;`);
    await expect.poll(focused, WAIT).toContain("Create a deck");
    await app.press("Shift+Tab");
    expect(await focused()).toBe("Skip for now");
    await app.press("Tab");
    expect(await focused()).toContain("Create a deck");
    await app.press("Enter");
    await app.waitForVisible({ role: "dialog", name: "New deck" });
    await expect.poll(() => isOpen(app!, ONBOARDING), WAIT).toBe(false);
    await expect.poll(async () => (await stored(app!)).settings.hasCompletedOnboarding, WAIT).toBe(true);
    expect(await app.evaluate<boolean>(`return document.activeElement?.closest(".deck-form-dialog") !== null;`)).toBe(true);
  });

  it("changes steps at once under reduce motion, and \"Import existing cards\" ends on the import screen", async () => {
    app = await openApp("chromium", { data: { decks: [], settings: { reduceMotion: true }, stats: {} } });
    await app.waitForScreen("screen-auth");
    await signUp(app, TEST_ACCOUNT);
    await app.waitForVisible({ role: "heading", name: "Welcome to Kivora" });
    // No movement, and no time: the old step is gone within a few frames.
    const { atOnce, later } = await app.evaluate<{ atOnce: Sample; later: Sample }>(START_AND_SAMPLE);
    expect(atOnce.transform).toBe("none");
    expect(later).toEqual({ steps: 1, opacity: 1, transform: "none" });

    await app.click({ role: "button", name: "Next" });
    await app.click({ role: "button", name: "Import existing cards" });
    await app.waitForScreen("screen-import");
    await expect.poll(() => isOpen(app!, ONBOARDING), WAIT).toBe(false);
    await expect.poll(async () => (await stored(app!)).settings.hasCompletedOnboarding, WAIT).toBe(true);
  });

  it("opens the notes of a newer version a second after sign-in, once, and never onboarding for an older document with decks", async () => {
    // A document from before the onboarding flag, with a deck: it counts as introduced.
    app = await openApp("chromium", { data: { decks: [seedDeck("Spanish")], settings: {}, stats: {} } });
    await app.waitForScreen("screen-auth");
    await app.evaluate(`localStorage.setItem("kivora-last-seen-version", "Beta - v0.9.6");`);
    await app.evaluate(RECORD_APPEARANCES);
    await signUp(app, TEST_ACCOUNT, { releaseNotesUnseen: true });

    await app.waitForVisible({ role: "heading", name: `Version: ${NEWEST_RELEASE}` });
    const appeared = await app.evaluate<{ signedIn: number; notes: number }>(`return window.__appeared;`);
    expect(appeared.notes - appeared.signedIn).toBeGreaterThanOrEqual(950);
    expect(await isOpen(app, ONBOARDING)).toBe(false);
    expect((await stored(app)).settings.hasCompletedOnboarding).toBe(true);

    // A click beside the notes closes them and marks them seen.
    await app.evaluate(BACKDROP_PRESS, WHATS_NEW);
    await expect.poll(() => isOpen(app!, WHATS_NEW), WAIT).toBe(false);
    expect(await lastSeen(app)).toBe(NEWEST_RELEASE);

    // Signing out and in again does not bring them back.
    await app.click({ role: "button", name: "Profile" });
    await app.waitForScreen("screen-profile");
    await app.click({ role: "button", name: "Sign out" });
    await app.click({ css: '[role="dialog"] button', text: "Sign out" });
    await app.waitForScreen("screen-auth");
    await app.fill({ label: "Email" }, TEST_ACCOUNT.email);
    await app.fill({ label: "Password" }, TEST_ACCOUNT.password);
    await app.click({ role: "button", name: "Sign in" });
    await app.waitForScreen("screen-home");
    await pause(2000);
    expect(await isOpen(app, WHATS_NEW)).toBe(false);
    expect(await isOpen(app, ONBOARDING)).toBe(false);
    expect(app.errors()).toEqual([]);
  });
});
