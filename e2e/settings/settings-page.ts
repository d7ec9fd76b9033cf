// A Chromium page on `kivora --serve` with a seeded data file, a signed-up user
// on the settings screen, and the notification permission the test asks for.
import { readFile, writeFile } from "node:fs/promises";
import { rmSync } from "node:fs";
import { join } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium, makeDataDir, startKivora, type KivoraServer } from "../harness/index";
import { signUpInPage, TEST_ACCOUNT } from "../harness/sign-up";

export type NotificationSetting = "granted" | "denied";

export interface SettingsPage {
  page: Page;
  context: BrowserContext;
  server: KivoraServer;
  dataDir: string;
  /** The data file on disk now. */
  stored(): Promise<StoredDocument>;
  close(): Promise<void>;
}

export interface StoredDocument {
  settings: Record<string, unknown>;
  [member: string]: unknown;
}

export interface OpenOptions {
  data: unknown;
  notifications?: NotificationSetting;
  /** Runs in the page before its own scripts (a recorder, a fake clock's set-up). */
  initScript?: string;
  /** Called with the context before the page loads. */
  prepare?(page: Page): Promise<void>;
}

export async function openSettingsPage(options: OpenOptions): Promise<SettingsPage> {
  const dataDir = makeDataDir("kivora-settings-");
  await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(options.data));
  let server: KivoraServer | undefined;
  let browser: Browser | undefined;
  const close = async () => {
    await browser?.close().catch(() => undefined);
    await server?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  };
  try {
    server = await startKivora({ dataDir });
    browser = await launchChromium();
    const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
    const origin = new URL(server.url).origin;
    if (options.notifications === "granted") await context.grantPermissions(["notifications"], { origin });
    if (options.notifications === "denied") {
      const cdp = await browser.newBrowserCDPSession();
      await cdp.send("Browser.setPermission", { permission: { name: "notifications" }, setting: "denied", origin });
    }
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error(`page error: ${error.message}`));
    if (options.initScript) await page.addInitScript(options.initScript);
    await options.prepare?.(page);
    await page.goto(server.url, { waitUntil: "load" });
    await signUpInPage(page, dataDir, { ...TEST_ACCOUNT, email: `settings-${Date.now()}@example.test` });
    await page.keyboard.press("Control+,");
    await page.locator('[data-screen="screen-settings"]').waitFor({ state: "visible" });
    return {
      page,
      context,
      server,
      dataDir,
      stored: async () => JSON.parse(await readFile(join(dataDir, "kivora-data.json"), "utf8")) as StoredDocument,
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

/** A seeded document: onboarding done, the given settings and stats, and any decks. */
export function seededDocument(settings: Record<string, unknown> = {}, extra: Record<string, unknown> = {}) {
  return { decks: [], settings: { theme: "dark", hasCompletedOnboarding: true, ...settings }, stats: {}, ...extra };
}
