// A Chromium page on `kivora --serve` with a seeded data file and a freshly
// signed-up user, for the screenshot and benchmark scripts, which need the
// page itself (viewport sizes, tracing) rather than the shared driver.
import { rmSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { launchChromium, makeDataDir, startKivora, type KivoraServer } from "../harness/index";
import { outboxSnapshot, waitForSignUpCode } from "../harness/outbox";
import { MARK_RELEASE_NOTES_SEEN } from "../harness/sign-up";

export interface SignedInPage {
  page: Page;
  server: KivoraServer;
  browser: Browser;
  close(): Promise<void>;
}

export async function openSignedInPage(options: { data: unknown; viewport?: { width: number; height: number }; env?: Record<string, string> }): Promise<SignedInPage> {
  const dataDir = makeDataDir("kivora-decks-");
  await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(options.data));
  const seeded = await startKivora({ dataDir, env: options.env });
  const browser = await launchChromium();
  try {
    const page = await (await browser.newContext({ viewport: options.viewport ?? { width: 1280, height: 820 } })).newPage();
    page.on("pageerror", (error) => console.error(`page error: ${error.message}`));
    await page.goto(seeded.url, { waitUntil: "load" });
    await page.evaluate(MARK_RELEASE_NOTES_SEEN);
    const email = `bench-${Date.now()}@example.test`;
    await page.getByRole("tab", { name: "Sign up" }).click();
    await page.getByLabel("First name").fill("Ada");
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill("deck-screen-secret-9");
    await page.getByLabel("Confirm password").fill("deck-screen-secret-9");
    const seen = await outboxSnapshot(dataDir);
    await page.getByRole("button", { name: "Create account" }).click();
    const code = await waitForSignUpCode(dataDir, email, seen);
    await page.getByLabel("Digit 1").click();
    await page.keyboard.type(code);
    await page.getByRole("button", { name: "Verify email" }).click();
    await page.waitForSelector('[data-screen="screen-home"]');
    return {
      page,
      server: seeded,
      browser,
      close: async () => {
        await browser.close().catch(() => undefined);
        await seeded.stop();
        rmSync(dataDir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await browser.close().catch(() => undefined);
    await seeded.stop();
    rmSync(dataDir, { recursive: true, force: true });
    throw error;
  }
}

/** Opens a deck through the command palette's "View" entry and waits for its screen. */
export async function openDeckInPage(page: Page, name: string): Promise<void> {
  await page.keyboard.press("Control+k");
  await page.keyboard.type(`view ${name}`);
  await page.keyboard.press("Enter");
  await page.waitForSelector('[data-screen="screen-deck"] .deck-title');
}
