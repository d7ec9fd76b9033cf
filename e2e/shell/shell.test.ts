import { afterAll, afterEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";
import { signUpInPage, skipOnboardingInPage } from "../harness/sign-up";
import { closeBrowser, documentWithDecks, startShellApp, type ShellApp, type ShellAppOptions } from "./app";

let app: ShellApp | undefined;
/** Whether the app started without a data file, so that a new user is shown the introduction at home. */
let freshDocument = false;

afterEach(async () => {
  await app?.stop();
  app = undefined;
});

afterAll(closeBrowser);

async function start(options: ShellAppOptions = {}): Promise<Page> {
  freshDocument = options.data === undefined;
  app = await startShellApp(options);
  await app.open();
  return app.page;
}

const screenShown = (page: Page, id: string) => page.locator(`[data-screen="${id}"]`).waitFor({ state: "visible" });
const palette = (page: Page) => page.getByRole("dialog", { name: "Command palette" });
const paletteLabels = (page: Page) => palette(page).getByRole("option").allTextContents();
const selectedLabel = (page: Page) => palette(page).locator('[role="option"][aria-selected="true"]').textContent();

/** From the sign-in screen to home: a new account signs up and lands there, past the introduction of a fresh document. */
async function goHome(page: Page): Promise<void> {
  await signUpInPage(page, app!.dataDir);
  if (freshDocument) await skipOnboardingInPage(page);
}

/** Puts the focus in a text box on the current screen. */
async function focusTextBox(page: Page): Promise<void> {
  await page.evaluate(() => {
    const input = document.createElement("input");
    input.id = "probe";
    document.querySelector("main")!.prepend(input);
    input.focus();
  });
}

describe("start", () => {
  it("boots through the splash screen to the sign-in screen on a first start", async () => {
    app = await startShellApp();
    const page = app.page;
    // Hold the data file read so the splash screen stays up long enough to be seen.
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    await page.route("**/ipc/read_data", async (route) => {
      await held;
      await route.continue();
    });
    await app.open({ waitUntil: "commit" });
    const splash = page.locator('[data-screen="screen-splash"]');
    await splash.waitFor({ state: "visible" });
    await expect(splash.getByRole("progressbar", { name: "Loading" }).isVisible()).resolves.toBe(true);
    release();
    await screenShown(page, "screen-auth");
    await expect(splash.count()).resolves.toBe(0);
    await expect(page.getByRole("navigation", { name: "Main navigation" }).count()).resolves.toBe(0);
  });

  it.each([
    ["light", "rgb(232, 231, 248)", "light"],
    ["dark", "rgb(14, 14, 14)", "dark"],
    ["sepia", "rgb(14, 14, 14)", "dark"],
  ])("paints the stored theme %s before the interface loads", async (stored, background, theme) => {
    app = await startShellApp({ localStorage: { "kivora-theme": stored } });
    const page = app.page;
    // Hold the interface's script: what is painted meanwhile comes from the page and its style sheet alone.
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    await page.route(/\/assets\/index-[^/]*\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await app.open({ waitUntil: "commit" });
    await page.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue("--bg-base").trim() !== "");
    const firstFrame = await page.evaluate(() => ({
      background: getComputedStyle(document.documentElement).backgroundColor,
      theme: document.documentElement.getAttribute("data-theme"),
      rootEmpty: document.getElementById("root")?.childElementCount === 0,
    }));
    expect(firstFrame).toEqual({ background, theme, rootEmpty: true });
    release();
    await screenShown(page, "screen-auth");
    await expect(page.locator(".kivora-app").getAttribute("data-theme")).resolves.toBe(theme);
  });
});

describe("global keys and the command palette", () => {
  it("never leaves the sign-in screen while signed out", async () => {
    const page = await start({ data: documentWithDecks(["Spanish deck"]) });
    await screenShown(page, "screen-auth");
    // Out of the e-mail box, where the keys would do nothing anyway.
    await page.locator("body").click({ position: { x: 5, y: 5 } });
    await expect(page.evaluate(() => document.activeElement?.tagName)).resolves.toBe("BODY");
    for (const key of ["Control+h", "Control+d", "Control+i", "Control+,"]) await page.keyboard.press(key);
    await page.keyboard.press("Control+k");
    await palette(page).waitFor();
    expect(await paletteLabels(page)).toEqual(["Toggle theme"]);
    await page.keyboard.type("go to home");
    await page.keyboard.press("Enter");
    await expect(palette(page).getByText("No results for “go to home”").isVisible()).resolves.toBe(true);
    await page.keyboard.press("Escape");
    await palette(page).waitFor({ state: "detached" });
    await expect(page.locator("[data-screen]").getAttribute("data-screen")).resolves.toBe("screen-auth");
  });

  it("opens the palette with Ctrl+K from a text box, filters, moves with the arrows and runs with Enter", async () => {
    const page = await start({ data: documentWithDecks(["Spanish deck", "Anatomy", "MYDECK notes"]) });
    await goHome(page);

    await focusTextBox(page);
    await page.keyboard.press("Control+k");
    await palette(page).waitFor();
    const search = palette(page).getByRole("combobox");
    await expect(search.evaluate((el) => el === document.activeElement)).resolves.toBe(true);
    await expect(selectedLabel(page)).resolves.toBe("Go to Home");
    expect(await paletteLabels(page)).toHaveLength(10 + 2 * 3);

    await search.fill("  DECK ");
    expect(await paletteLabels(page)).toEqual([
      "Go to Decks",
      "New deck",
      "Export all decks",
      "Study Spanish deck",
      "View Spanish deck",
      "Study MYDECK notes",
      "View MYDECK notes",
    ]);
    await page.keyboard.press("ArrowUp");
    await expect(selectedLabel(page)).resolves.toBe("Go to Decks");
    for (let i = 0; i < 9; i++) await page.keyboard.press("ArrowDown");
    await expect(selectedLabel(page)).resolves.toBe("View MYDECK notes");
    for (let i = 0; i < 2; i++) await page.keyboard.press("ArrowUp");
    await expect(selectedLabel(page)).resolves.toBe("View Spanish deck");
    // A new query highlights the first entry again.
    await search.fill("zz");
    await expect(palette(page).getByText("No results for “zz”").isVisible()).resolves.toBe(true);
    await search.fill("spanish");
    await expect(selectedLabel(page)).resolves.toBe("Study Spanish deck");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");

    await screenShown(page, "screen-deck");
    await expect(palette(page).count()).resolves.toBe(0);
    const decksItem = page.getByRole("navigation").getByRole("button", { name: "Decks" });
    await expect(decksItem.getAttribute("aria-current")).resolves.toBe("page");
    await page.getByRole("button", { name: "All decks" }).click();
    await screenShown(page, "screen-decks");
  });

  it("runs entries with the mouse, closes on a click outside, and reports an empty export", async () => {
    const page = await start();
    await goHome(page);
    await page.keyboard.press("Control+k");
    const stats = palette(page).getByRole("option", { name: "Go to Stats" });
    await stats.hover();
    await expect(stats.getAttribute("aria-selected")).resolves.toBe("true");
    await stats.click();
    await screenShown(page, "screen-stats");

    await page.keyboard.press("Control+k");
    await palette(page).waitFor();
    await page.mouse.click(20, 800);
    await palette(page).waitFor({ state: "detached" });

    await page.keyboard.press("Control+k");
    await palette(page).getByRole("option", { name: "Export all decks" }).click();
    await expect(page.locator(".toast", { hasText: "No decks to export" }).isVisible()).resolves.toBe(true);
  });

  it("Ctrl+D navigates only outside text boxes", async () => {
    const page = await start();
    await goHome(page);
    await focusTextBox(page);
    await page.keyboard.press("Control+d");
    await page.waitForTimeout(300);
    await expect(page.locator('[data-screen="screen-home"]').isVisible()).resolves.toBe(true);
    await expect(page.locator("#probe").inputValue()).resolves.toBe("");

    await page.locator("#probe").blur();
    await page.keyboard.press("Control+d");
    await screenShown(page, "screen-decks");
  });

  it("Escape closes the palette before the new-deck dialog", async () => {
    const page = await start();
    await goHome(page);
    await page.keyboard.press("Control+k");
    await page.keyboard.type("new deck");
    await page.keyboard.press("Enter");
    const newDeck = page.getByRole("dialog", { name: "New deck" });
    await newDeck.waitFor();

    await page.keyboard.press("Control+k");
    await palette(page).waitFor();
    await page.keyboard.press("Escape");
    await palette(page).waitFor({ state: "detached" });
    await expect(newDeck.isVisible()).resolves.toBe(true);
    await page.keyboard.press("Escape");
    await newDeck.waitFor({ state: "detached" });
  });
});

describe("reduce motion", () => {
  it("stops transitions and animations except the spinner and the progress bar, and switches screens at once", async () => {
    const data = documentWithDecks([]);
    const page = await start({ data: { ...data, settings: { ...data.settings, reduceMotion: true } } });
    await goHome(page);
    await expect(page.locator(".kivora-app.reduce-motion").count()).resolves.toBe(1);
    const styles = await page.evaluate(() => {
      const probe = (className: string) => {
        const element = document.createElement("div");
        element.className = className;
        document.querySelector("main")!.append(element);
        return element;
      };
      const spinner = getComputedStyle(probe("spinner"));
      const bar = getComputedStyle(probe("progress-indeterminate"), "::after");
      const railItem = getComputedStyle(document.querySelector(".rail-item")!);
      return {
        spinner: [spinner.animationName, spinner.animationDuration],
        bar: [bar.animationName, bar.animationDuration],
        railTransition: railItem.transitionDuration,
      };
    });
    expect(styles).toEqual({ spinner: ["kv-spin", "0.7s"], bar: ["kv-sweep", "1.25s"], railTransition: "0s" });

    await page.keyboard.press("Control+d");
    const opacity = await page
      .locator('[data-screen="screen-decks"]')
      .evaluate((element) => getComputedStyle(element).opacity);
    expect(opacity).toBe("1");
  });
});

describe("error guards", () => {
  it("shows the error panel for a failing screen while the rail keeps working", async () => {
    const page = await start({ uiDir: inject("e2eUiDir") });
    await goHome(page);
    const rail = page.getByRole("navigation", { name: "Main navigation" });
    const panel = page.getByRole("alert");

    await page.evaluate(() => (window.__kivoraFailScreens = ["screen-stats"]));
    await rail.getByRole("button", { name: "Stats" }).click();
    await panel.waitFor();
    await expect(panel.getByText("Something went wrong").isVisible()).resolves.toBe(true);
    await expect(panel.getByText("This section ran into an unexpected error.").isVisible()).resolves.toBe(true);
    await expect(rail.getByRole("button", { name: "Stats" }).getAttribute("aria-current")).resolves.toBe("page");

    await rail.getByRole("button", { name: "Decks" }).click();
    await screenShown(page, "screen-decks");
    await expect(panel.count()).resolves.toBe(0);

    await rail.getByRole("button", { name: "Stats" }).click();
    await panel.waitFor();
    await page.evaluate(() => (window.__kivoraFailScreens = []));
    await panel.getByRole("button", { name: "Try again" }).click();
    await page.getByRole("heading", { name: "Statistics" }).waitFor();

    await page.evaluate(() => (window.__kivoraFailScreens = ["screen-settings"]));
    await page.keyboard.press("Control+,");
    await panel.getByRole("button", { name: "Go home" }).click();
    await screenShown(page, "screen-home");
  });

  it("replaces a failing rail with a bare rail that reloads the interface", async () => {
    const page = await start({ uiDir: inject("e2eUiDir") });
    await goHome(page);
    await page.evaluate(() => (window.__kivoraFailScreens = ["rail"]));
    await page.keyboard.press("Control+d");
    const reload = page.getByRole("button", { name: "Reload" });
    await reload.waitFor();
    await screenShown(page, "screen-decks");
    await expect(page.getByRole("button", { name: "Home" }).count()).resolves.toBe(0);
    await reload.click();
    await screenShown(page, "screen-home");
  });
});

declare global {
  interface Window {
    __kivoraFailScreens?: string[];
  }
}
