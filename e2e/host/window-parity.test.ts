// The window must show the interface exactly as browser mode does: the same
// computed styles on telling elements, nearly the same pixels (glyphs may be
// anti-aliased differently, layout may not), every style sheet and script of
// the entry document applied, and no errors in the page's console.
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { appKinds, openApp, type App } from "../harness/app";
import { decodePng, differingShare } from "../harness/png";

const windowAvailable = appKinds().includes("window");

// Reads the styles that show whether the sign-in screen is styled at all.
const STYLES = `
  const pick = (el, names) => Object.fromEntries(names.map((name) => [name, getComputedStyle(el).getPropertyValue(name)]));
  const email = [...document.querySelectorAll("label")].find((label) => label.textContent.trim() === "Email")?.control;
  let card = email;
  while (card && (getComputedStyle(card).borderTopLeftRadius === "0px" || getComputedStyle(card).backgroundColor === "rgba(0, 0, 0, 0)"
         || card.contains(email) === false || card === email || card.tagName === "LABEL" || card.tagName === "FORM"))
    card = card.parentElement;
  const primary = [...document.querySelectorAll("button[type=submit]")].find((button) => button.textContent.trim() === "Sign in");
  const brand = [...document.querySelectorAll("span, h1")].find((el) => el.textContent.trim() === "Kivora");
  const root = document.documentElement;
  return {
    card: card && pick(card, ["background-color", "border-top-left-radius", "box-shadow", "width", "padding-top"]),
    primary: primary && pick(primary, ["background-image", "color", "height", "border-top-left-radius", "font-weight"]),
    brand: brand && pick(brand, ["font-size", "font-weight"]),
    root: { theme: root.dataset.theme, ...pick(root, ["--bg-base", "--text-primary", "--accent", "background-color"]) },
  };
`;

// Every style sheet the document links has rules; every script it names loads (a
// module that failed to load rejects a fresh import of the same address).
const RESOURCES = `
  const done = arguments[arguments.length - 1];
  const sheets = [...document.querySelectorAll('link[rel="stylesheet"]')].map((link) => ({
    href: link.href, rules: link.sheet ? link.sheet.cssRules.length : 0 }));
  const scripts = [...document.querySelectorAll('script[src], link[rel="modulepreload"]')].map((el) => el.src || el.href);
  Promise.all(scripts.map((src) => import(src).then(() => ({ src, loaded: true }), (error) => ({ src, loaded: String(error) }))))
    .then((loaded) => done({ sheets, loaded }));
`;

describe.skipIf(!windowAvailable)("the window shows what browser mode shows", () => {
  let browser: App;
  let window: App;

  beforeAll(async () => {
    [browser, window] = [await openApp("chromium"), await openApp("window")];
    for (const app of [browser, window]) {
      await app.waitForScreen("screen-auth");
      // Let the entrance motion finish before comparing.
      await app.evaluate(`return document.getAnimations().map((a) => a.finished.catch(() => {}))`);
      await new Promise((settle) => setTimeout(settle, 1500));
    }
  });
  afterAll(async () => {
    await browser?.close();
    await window?.close();
  });

  it("computes the same styles for the sign-in screen", async () => {
    const inBrowser = await browser.evaluate<Record<string, unknown>>(STYLES);
    const inWindow = await window.evaluate<Record<string, unknown>>(STYLES);
    expect(inBrowser.card).not.toBeNull();
    expect(inBrowser.primary).toMatchObject({ "background-image": expect.stringContaining("gradient") });
    expect(inWindow).toEqual(inBrowser);
  });

  it("draws nearly the same pixels", async () => {
    const [inBrowser, inWindow] = [await browser.screenshot(), await window.screenshot()];
    const share = differingShare(decodePng(inBrowser), decodePng(inWindow));
    if (share >= 0.015) {
      writeFileSync(join(tmpdir(), "kivora-parity-browser.png"), inBrowser);
      writeFileSync(join(tmpdir(), "kivora-parity-window.png"), inWindow);
    }
    expect(share, "share of differing pixels (screenshots kept in the temporary folder)").toBeLessThan(0.015);
  });

  it("applies every style sheet and loads every script the entry document names", async () => {
    const { sheets, loaded } = await window.evaluate<{ sheets: { rules: number }[]; loaded: { loaded: unknown }[] }>(
      `return new Promise((resolve) => { ${RESOURCES.replace("arguments[arguments.length - 1]", "resolve")} });`,
    );
    expect(sheets.length).toBeGreaterThan(0);
    for (const sheet of sheets) expect(sheet.rules, JSON.stringify(sheet)).toBeGreaterThan(0);
    expect(loaded.length).toBeGreaterThan(0);
    for (const script of loaded) expect(script.loaded, JSON.stringify(script)).toBe(true);
  });

  it("sends console errors and uncaught errors of the page to the host's log", async () => {
    expect(window.errors()).toEqual([]);
    await window.evaluate(`console.error("parity-probe console"); setTimeout(() => { throw new Error("parity-probe uncaught"); }); return true;`);
    await expect.poll(() => window.errors().join("\n"), { timeout: 10_000 }).toMatch(/parity-probe console[\s\S]*parity-probe uncaught/);
  });
});

// Without a GPU the window paints without compositing, which draws no backdrop
// blur: the page is told so and gives its glass a nearly opaque look instead.
describe.skipIf(!windowAvailable)("glass in a window that cannot blur", () => {
  const GLASS = `
    const root = document.documentElement;
    return { blur: root.dataset.blur ?? null, told: window.__KIVORA__.backdropBlur,
             glass: getComputedStyle(root).getPropertyValue("--glass-bg").trim() };
  `;

  it.each([
    ["off", { blur: "off", told: false, glass: "#141414f5" }],
    ["on", { blur: null, told: true, glass: "#141414d9" }],
  ])("with compositing %s", async (compositing, expected) => {
    const app = await openApp("window", { env: { KIVORA_COMPOSITING: compositing } });
    try {
      await app.waitForScreen("screen-auth");
      expect(await app.evaluate(GLASS)).toEqual(expected);
    } finally {
      await app.close();
    }
  });
});
