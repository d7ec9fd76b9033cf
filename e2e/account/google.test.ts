// Google sign-in end to end: the real host in browser mode with its embedded services pointed at
// a small OpenID provider on loopback. The browser's part of the round trip (the service's
// /authorize, the provider, the service's callback) is followed by the test, and the final
// kivora:// address reaches the running app through a second launch, as the desktop would hand it.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openKivora, runKivora, type KivoraPage } from "../harness/index";
import { followToApplication, startOpenIdProvider, type OpenIdProvider } from "../harness/openid-provider";
import { MARK_RELEASE_NOTES_SEEN, skipOnboardingInPage } from "../harness/sign-up";

const lin = {
  sub: "104375926105728394021",
  email: "lin.wei@gmail.example",
  email_verified: true,
  name: "Lin Wei",
  picture: "https://lh3.example/a/lin.png",
};

let provider: OpenIdProvider;
let app: KivoraPage | undefined;
let page: Page;

beforeAll(async () => {
  provider = await startOpenIdProvider(lin);
  app = await openKivora({ env: provider.env });
  page = app.page;
  page.setDefaultTimeout(15_000);
  await page.locator('[data-screen="screen-auth"]').waitFor();
});

afterAll(async () => {
  await app?.close();
  await provider?.close();
});

async function toast(text: string): Promise<void> {
  await page.locator(".toast", { hasText: text }).first().waitFor({ state: "visible" });
}

async function onScreen(id: string): Promise<void> {
  await page.locator(`[data-screen="${id}"]`).waitFor({ state: "visible" });
}

/** Presses "Continue with Google", completes the browser's part and hands the callback to the app. */
async function continueWithGoogle(): Promise<void> {
  let opened: string | null = null;
  await page.route("**/ipc/open_external", async (route) => {
    opened = (route.request().postDataJSON() as { url: string }).url;
    await route.fulfill({ status: 200, contentType: "application/json", body: "true" });
  });
  await page.getByRole("button", { name: "Continue with Google" }).click();
  await page.getByRole("button", { name: "Please continue in browser…" }).waitFor();
  await expect.poll(() => opened, { timeout: 10_000 }).not.toBeNull();
  await page.unroute("**/ipc/open_external");

  const callback = await followToApplication(opened!);
  expect(callback).toMatch(/^kivora:\/\/auth\/callback\?code=/);
  const { code, stderr } = await runKivora([callback], { dataDir: app!.server.dataDir });
  expect(code, stderr).toBe(0);
}

describe("Google sign-in", () => {
  it("welcomes a new account, then welcomes it back on the next sign-in", async () => {
    await continueWithGoogle();
    await toast("Welcome to Kivora!");
    await onScreen("screen-home");
    // A new user meets the introduction; the release notes are marked read so they stay away.
    await page.evaluate(MARK_RELEASE_NOTES_SEEN);
    await skipOnboardingInPage(page);
    // Release notes that opened before they were marked read close with Escape.
    if (await page.getByRole("dialog").count()) await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(await page.evaluate(() => localStorage.getItem("kivora-first-name"))).toBe("Lin");

    await page.getByRole("button", { name: "Profile", exact: true }).click();
    await onScreen("screen-profile");
    await page.locator(".profile-email", { hasText: lin.email }).waitFor();
    await page.getByRole("button", { name: "Sign out" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Sign out" }).click();
    await onScreen("screen-auth");

    await continueWithGoogle();
    await toast("Welcome back!");
    await onScreen("screen-home");
    expect(provider.tokenRequests.map((request) => request.refused)).toEqual([null, null]);
  });
});
