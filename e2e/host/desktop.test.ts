import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { hostEnv, makeDataDir, runKivora } from "../harness/index";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession, type Display, type WebDriver } from "../harness/desktop";

const available = desktopTestsAvailable();
if (!available.ok) console.warn(`desktop end-to-end tests skipped: ${available.reason}`);

// Calls a command through the window's script message handler, as the interface does.
const invokeScript = `
  const [command, args, done] = arguments;
  window.webkit.messageHandlers.kivora.postMessage(JSON.stringify({ command, args }))
    .then((reply) => done(JSON.parse(reply)), (error) => done({ thrown: String(error) }));
`;

describe.skipIf(!available.ok)("desktop window", () => {
  let display: Display;
  let driver: WebDriver;
  const dataDir = makeDataDir("kivora-desktop-");

  beforeAll(async () => {
    display = await startXvfb();
    driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name }));
  });
  afterAll(async () => {
    await driver?.stop();
    await display?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  });

  it("boots the page and round-trips commands through the message handler", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      expect(await session.title()).toBe("Kivora");
      const page = await session.execute<{ origin: string; version: string; token: unknown; theme: string; splash: boolean }>(
        `return { origin: location.origin, version: window.__KIVORA__.version, token: window.__KIVORA__.bridgeToken ?? null,
                  theme: document.documentElement.dataset.theme, splash: !!document.querySelector('[data-testid="splash"]') };`,
      );
      expect(page).toEqual({ origin: "kivora-app://app", version: "0.9.7", token: null, theme: "dark", splash: true });

      const document = JSON.stringify({ decks: [], note: "desktop ✓" });
      expect(await session.executeAsync(invokeScript, ["write_data", { data: document }])).toEqual({ ok: true });
      expect(await session.executeAsync(invokeScript, ["read_data", {}])).toEqual({ ok: document });
      expect(readFileSync(join(dataDir, "kivora-data.json"), "utf8")).toBe(document);
      const failed = await session.executeAsync<{ error?: string }>(invokeScript, ["write_data", {}]);
      expect(failed.error).toMatch(/data/);

      const rect = await session.windowRect();
      expect([rect.width, rect.height]).toEqual([1280, 820]);
      await session.setWindowRect({ width: 400, height: 300 });
      const shrunk = await session.windowRect();
      expect(shrunk.width).toBeGreaterThanOrEqual(960);
      expect(shrunk.height).toBeGreaterThanOrEqual(640);

      expect(await session.executeAsync(invokeScript, ["is_fullscreen", {}])).toEqual({ ok: false });

      // Local storage for the next run.
      await session.execute(`localStorage.setItem("kivora-theme", "light"); return true;`);
    } finally {
      await session.close();
    }
  });

  it("keeps local storage across restarts and delivers a second launch's deep link", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      expect(await session.execute(`return document.documentElement.dataset.theme;`)).toBe("light");
      await session.executeAsync(`
        const done = arguments[0];
        window.__received = [];
        window.__kivoraEmit = (event, payload) => window.__received.push([event, payload]);
        window.webkit.messageHandlers.kivora.postMessage(JSON.stringify({ command: "events_ready", args: { event: "deep-link" } })).then(done);
      `);
      const second = await runKivora(["--flag", "kivora://auth/callback?code=x", "kivora://other"], {
        dataDir,
        env: { DISPLAY: display.name },
      });
      expect(second.code).toBe(0);
      await expect
        .poll(() => session.execute(`return window.__received;`), { timeout: 10000 })
        .toEqual([["deep-link", "kivora://auth/callback?code=x"]]);
    } finally {
      await session.close();
    }
  });
});
