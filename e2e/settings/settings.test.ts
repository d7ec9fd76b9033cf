// The settings screen through the real host: every row writes the data file at
// once, the theme switch reveals once and honours reduce motion, and the daily
// reminder asks for the permission, toasts a refusal and fires on time.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { openSettingsPage, seededDocument, type SettingsPage } from "./settings-page";

const DENIED = "Notification permission denied. Please enable it in your system settings.";
/** Saves and redraws may take a moment, more so in a busy window. */
const SOON = { timeout: 10_000, interval: 100 };

const pad2 = (n: number) => String(n).padStart(2, "0");
const dayKey = (date: Date) => `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;

function card(id: string, due: string | null) {
  return { id, type: "basic", front: `Front ${id}`, back: `Back ${id}`, tags: [], createdAt: "2025-01-01T00:00:00.000Z", due, interval: 1, ease: 2.5, reps: due ? 2 : 0, correctCount: 0, ratings: [] };
}

describe("settings in Chromium", () => {
  let app: SettingsPage | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("writes each row to the data file at once and keeps what it does not know", async () => {
    app = await openSettingsPage({
      data: seededDocument({ futureOption: "kept" }, { stats: { totalReviewed: 120 } }),
      notifications: "denied",
    });
    const { page } = app;
    const settingOnDisk = async (key: string) => (await app!.stored()).settings[key];
    const screen = page.locator('[data-screen="screen-settings"]');

    await expect.poll(() => screen.locator(".settings-data-path").textContent()).toBe(`${app.dataDir}/kivora-data.json`);
    await expect.poll(() => screen.locator(".settings-footer-reviews").textContent()).toBe("FSRS-6 · 120 reviews logged");
    expect(await screen.getByRole("heading", { level: 2 }).allTextContents()).toEqual(["Appearance", "Study", "Notifications & sound", "Data", "Help"]);

    await page.getByRole("switch", { name: "Reduce motion" }).click();
    await expect.poll(() => settingOnDisk("reduceMotion"), SOON).toBe(true);
    expect(await page.locator(".kivora-app").getAttribute("class")).toContain("reduce-motion");

    // Each keystroke writes its digits clamped to the range.
    const sessionSize = page.getByRole("textbox", { name: "Session size limit" });
    await sessionSize.click();
    await sessionSize.press("Control+a");
    await sessionSize.pressSequentially("30");
    await expect.poll(() => settingOnDisk("dailyGoal"), SOON).toBe(30);
    await page.getByRole("button", { name: "Increase session size limit" }).click();
    await expect.poll(() => settingOnDisk("dailyGoal"), SOON).toBe(35);

    const newCards = page.getByRole("textbox", { name: "New cards per day" });
    await newCards.click();
    await newCards.press("Control+a");
    await newCards.pressSequentially("9999");
    await expect.poll(() => settingOnDisk("newCardsPerDay"), SOON).toBe(500);
    await newCards.press("Tab");
    expect(await newCards.inputValue()).toBe("500");
    expect(await page.getByRole("button", { name: "Increase new cards per day" }).isDisabled()).toBe(true);
    await newCards.click();
    await newCards.press("Control+a");
    await newCards.press("Backspace");
    await newCards.press("Tab");
    await expect.poll(() => settingOnDisk("newCardsPerDay"), SOON).toBe(0);

    await page.getByRole("radio", { name: "Speed" }).click();
    await expect.poll(() => settingOnDisk("defaultStudyMode"), SOON).toBe("speed");

    const speedTimer = page.getByRole("textbox", { name: "Speed round timer" });
    expect(await speedTimer.inputValue()).toBe("0:05");
    await page.getByRole("button", { name: "Increase speed round timer" }).click();
    await expect.poll(() => settingOnDisk("speedRoundSpeed"), SOON).toBe(6);
    await speedTimer.click();
    await speedTimer.press("Control+a");
    await speedTimer.pressSequentially("75");
    await speedTimer.press("Tab");
    await expect.poll(() => settingOnDisk("speedRoundSpeed"), SOON).toBe(75);
    expect(await speedTimer.inputValue()).toBe("1:15");

    await page.getByRole("switch", { name: "Shuffle within session" }).click();
    await expect.poll(() => settingOnDisk("shuffle"), SOON).toBe(true);
    await page.getByRole("switch", { name: "Auto-advance" }).click();
    await expect.poll(() => settingOnDisk("autoAdvance"), SOON).toBe(true);
    await page.getByRole("radio", { name: "Bounce" }).click();
    await expect.poll(() => settingOnDisk("flipStyle"), SOON).toBe("bounce");
    await page.getByRole("switch", { name: "Sound effects" }).click();
    await expect.poll(() => settingOnDisk("soundEffects"), SOON).toBe(false);

    // A refused permission toasts and leaves the reminder on, with its time row.
    expect(await page.getByRole("button", { name: "Reminder time" }).count()).toBe(0);
    await page.getByRole("switch", { name: "Daily reminder" }).click();
    await expect.poll(() => settingOnDisk("notifications"), SOON).toBe(true);
    await page.locator(".toast", { hasText: DENIED }).waitFor();
    expect(await page.getByRole("switch", { name: "Daily reminder" }).getAttribute("aria-checked")).toBe("true");
    const reminderTime = page.getByRole("button", { name: "Reminder time" });
    expect(await reminderTime.textContent()).toBe("08:00 AM");
    await reminderTime.click();
    await page.getByRole("listbox", { name: "Reminder time - hour" }).getByRole("option", { name: "09" }).click();
    await expect.poll(() => settingOnDisk("notificationTime"), SOON).toBe("09:00");
    await page.getByRole("listbox", { name: "Reminder time - AM/PM" }).getByRole("option", { name: "PM" }).click();
    await expect.poll(() => settingOnDisk("notificationTime"), SOON).toBe("21:00");
    await page.keyboard.press("Escape");
    expect(await reminderTime.textContent()).toBe("09:00 PM");
    await page.getByRole("switch", { name: "Daily reminder" }).click();
    await expect.poll(() => settingOnDisk("notifications"), SOON).toBe(false);
    expect(await page.getByRole("button", { name: "Reminder time" }).count()).toBe(0);

    expect((await app.stored()).settings).toMatchObject({
      theme: "dark",
      futureOption: "kept",
      reduceMotion: true,
      dailyGoal: 35,
      newCardsPerDay: 0,
      defaultStudyMode: "speed",
      speedRoundSpeed: 75,
      shuffle: true,
      autoAdvance: true,
      flipStyle: "bounce",
      soundEffects: false,
      notifications: false,
      notificationTime: "21:00",
    });
  });

  it("opens the shortcuts and what's-new dialogs from the help rows and the footer", async () => {
    app = await openSettingsPage({ data: seededDocument() });
    const { page } = app;
    await page.getByRole("button", { name: "View shortcuts" }).click();
    await page.getByRole("dialog", { name: "Keyboard shortcuts" }).waitFor();
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Keyboard shortcuts" }).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Kivora · Beta - v0.9.7" }).click();
    const whatsNew = page.getByRole("dialog", { name: "What's new" });
    await whatsNew.waitFor();
    expect(await whatsNew.getByRole("heading").textContent()).toBe("Version: Beta - v0.9.7");
    await whatsNew.getByRole("button", { name: "Got it" }).click();
    await whatsNew.waitFor({ state: "detached" });
    expect(await page.evaluate(() => localStorage.getItem("kivora-last-seen-version"))).toBe("Beta - v0.9.7");
  });

  it("switches the theme once per reveal, and without one under reduce motion", async () => {
    app = await openSettingsPage({
      data: seededDocument(),
      // Counts the reveals: each one is a view transition.
      initScript: `window.__reveals = 0;
        const start = Document.prototype.startViewTransition;
        if (start) Document.prototype.startViewTransition = function (...args) { window.__reveals++; return start.apply(this, args); };`,
    });
    const { page } = app;
    const look = () =>
      page.evaluate(() => ({
        root: document.documentElement.dataset.theme,
        app: document.querySelector<HTMLElement>(".kivora-app")?.dataset.theme,
        stored: localStorage.getItem("kivora-theme"),
        reveals: (window as unknown as { __reveals: number }).__reveals,
      }));

    // Two quick clicks: the second lands during the reveal and is ignored.
    await page.evaluate(() => {
      const button = document.querySelector<HTMLButtonElement>('[aria-label="Switch to light theme"]')!;
      button.click();
      button.click();
    });
    await expect.poll(async () => (await app!.stored()).settings.theme, SOON).toBe("light");
    await page.getByRole("button", { name: "Switch to dark theme" }).waitFor();
    await page.waitForTimeout(1200);
    expect(await look()).toEqual({ root: "light", app: "light", stored: "light", reveals: 1 });
    expect((await app.stored()).settings.theme).toBe("light");

    await page.getByRole("switch", { name: "Reduce motion" }).click();
    await page.getByRole("button", { name: "Switch to dark theme" }).click();
    await expect.poll(async () => (await app!.stored()).settings.theme, SOON).toBe("dark");
    expect(await look()).toEqual({ root: "dark", app: "dark", stored: "dark", reveals: 1 });
  });

  it("fires the reminder at the chosen time with every due card counted, once that day", async () => {
    const now = new Date();
    const at = new Date(now.getTime() + 10 * 60_000);
    const yesterday = dayKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1));
    const nextWeek = dayKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() + 7));
    const deck = {
      id: "00000000-0000-4000-8000-000000000001", name: "Spanish", emoji: "globe", iconColor: "#38bdf8", colour: "#f0f0f0",
      cards: [card("c1", null), card("c2", yesterday), card("c3", yesterday), card("c4", nextWeek)],
      createdAt: "2025-01-01T00:00:00.000Z", lastStudied: null, streak: 0,
    };
    app = await openSettingsPage({
      data: seededDocument({ notifications: true, notificationTime: `${pad2(at.getHours())}:${pad2(at.getMinutes())}`, newCardsPerDay: 0 }, { decks: [deck] }),
      notifications: "granted",
      // Records every notification the page shows, then shows it.
      initScript: `window.__notifications = [];
        window.Notification = new Proxy(window.Notification, {
          construct(target, args) { window.__notifications.push({ title: args[0], body: args[1]?.body }); return Reflect.construct(target, args); },
        });`,
      prepare: (page) => page.clock.install(),
    });
    const { page } = app;
    const shown = () => page.evaluate(() => (window as unknown as { __notifications: unknown[] }).__notifications);
    expect(await shown()).toEqual([]);
    await page.clock.fastForward("12:00");
    await expect.poll(shown, SOON).toEqual([{ title: "Time to review", body: "You have 3 cards due today. Keep your streak going!" }]);
    // The next one is tomorrow's.
    await page.clock.fastForward("02:00:00");
    expect(await shown()).toHaveLength(1);
  });
});

describe.each(appKinds())("settings main path (%s)", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("writes rows and switches the theme", async () => {
    app = await openApp(kind, { data: seededDocument() });
    await signUp(app, TEST_ACCOUNT);
    await app.press("Control+,");
    await app.waitForScreen("screen-settings");
    const settingOnDisk = async (key: string) =>
      (JSON.parse(await readFile(join(app!.dataDir, "kivora-data.json"), "utf8")) as { settings: Record<string, unknown> }).settings[key];
    expect(await app.evaluate<string>(`return document.querySelector(".settings-data-path").textContent;`)).toBe(`${app.dataDir}/kivora-data.json`);

    await app.click({ role: "switch", name: "Shuffle within session" });
    await expect.poll(() => settingOnDisk("shuffle"), SOON).toBe(true);
    await app.click({ role: "radio", name: "Type" });
    await expect.poll(() => settingOnDisk("defaultStudyMode"), SOON).toBe("type");
    await app.click({ label: "Increase session size limit" });
    await expect.poll(() => settingOnDisk("dailyGoal"), SOON).toBe(205);

    if (kind === "window") {
      // The window grants its own pages notifications, so the reminder needs no question.
      expect(await app.evaluate<string>(`return Notification.permission;`)).toBe("granted");
      await app.click({ role: "switch", name: "Daily reminder" });
      await expect.poll(() => settingOnDisk("notifications"), SOON).toBe(true);
      await app.waitForVisible({ label: "Reminder time" });
    }
    await app.click({ label: "Switch to light theme" });
    await expect.poll(() => settingOnDisk("theme"), SOON).toBe("light");
    await expect.poll(() => app!.evaluate<string>(`return document.documentElement.dataset.theme;`), SOON).toBe("light");
    expect(app.errors()).toEqual([]);
  });
});
