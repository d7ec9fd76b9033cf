// Every account path through the real host in browser mode, its embedded
// account service and backend, and a temporary data folder. The steps build on
// each other (accounts made early are used later), so they run in order.
import { existsSync, rmSync } from "node:fs";
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { makeDataDir, openKivora, runKivora, type KivoraPage } from "../harness/index";
import { outboxSnapshot, waitForRecoveryLink, waitForSignUpCode } from "../harness/outbox";
import { MARK_RELEASE_NOTES_SEEN } from "../harness/sign-up";

const SEEDED_DECK = "Cell biology";

const ada = { name: "Ada", email: "ada@example.test", password: "first-secret-1" };
const bob = { name: "Bob", email: "bob@example.test", password: "bobs-secret-2" };

let dataDir: string;
let app: KivoraPage | undefined;
let page: Page;

async function seedDocument(dataDir: string): Promise<void> {
  const document = {
    decks: [
      {
        id: "0b7f1c9e-4d7a-4b8e-9d61-3f2a1c5e8b90",
        name: SEEDED_DECK,
        emoji: "cell",
        colour: "#7c5cfc",
        cards: [],
        createdAt: "2024-05-01T08:00:00.000Z",
        streak: 0,
      },
    ],
    settings: { hasCompletedOnboarding: true },
    stats: {},
  };
  await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(document));
}

const dataFile = () => join(dataDir, "kivora-data.json");

async function onScreen(id: string): Promise<void> {
  await page.locator(`[data-screen="${id}"]`).waitFor({ state: "visible", timeout: 15_000 });
}

async function toast(text: string): Promise<void> {
  await page.locator(".toast", { hasText: text }).first().waitFor({ state: "visible", timeout: 15_000 });
}

async function formError(text: string): Promise<void> {
  await page.getByRole("alert").filter({ hasText: text }).waitFor({ state: "visible", timeout: 15_000 });
}

const passwordField = () => page.getByLabel("Password", { exact: true });

async function signIn(account: { email: string; password: string }): Promise<void> {
  await page.getByRole("tab", { name: "Sign in" }).click();
  await page.getByLabel("Email").fill(account.email);
  await passwordField().fill(account.password);
  await page.getByRole("button", { name: "Sign in", exact: true }).click();
}

async function startSignUp(account: { name: string; email: string; password: string }): Promise<Set<string>> {
  await page.getByRole("tab", { name: "Sign up" }).click();
  await page.getByLabel("First name").fill(account.name);
  await page.getByLabel("Email").fill(account.email);
  await passwordField().fill(account.password);
  await page.getByLabel("Confirm password").fill(account.password);
  const seen = await outboxSnapshot(dataDir);
  await page.getByRole("button", { name: "Create account" }).click();
  return seen;
}

/** Pastes text into a code box the way the clipboard would. */
async function pasteIntoCodeBox(box: number, text: string): Promise<void> {
  await page.getByLabel(`Digit ${box}`).evaluate((element, pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    element.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

async function signUpAndVerify(account: { name: string; email: string; password: string }, paste: boolean) {
  const seen = await startSignUp(account);
  await page.getByRole("heading", { name: "Check your email" }).waitFor();
  const code = await waitForSignUpCode(dataDir, account.email, seen);
  if (paste) {
    await pasteIntoCodeBox(3, `Your code: ${code.slice(0, 4)}-${code.slice(4)}`);
  } else {
    await page.getByLabel("Digit 1").click();
    await page.keyboard.type(code);
  }
  await page.getByRole("button", { name: "Verify email" }).click();
  await toast("Welcome to Kivora!");
  await onScreen("screen-home");
}

async function openProfile(): Promise<void> {
  await page.getByRole("button", { name: "Profile", exact: true }).click();
  await onScreen("screen-profile");
}

async function signOut(): Promise<void> {
  await openProfile();
  await page.getByRole("button", { name: "Sign out" }).click();
  await page.getByRole("dialog").getByRole("button", { name: "Sign out" }).click();
  await toast("Signed out");
  await onScreen("screen-auth");
}

async function paletteEntries(): Promise<string[]> {
  await page.keyboard.press("Control+k");
  const list = page.locator(".palette-entry .palette-label");
  await list.first().waitFor();
  const labels = (await list.allTextContents()).map((text) => text.trim());
  await page.keyboard.press("Escape");
  return labels;
}

async function followRedirect(address: string): Promise<string> {
  const response = await fetch(address, { redirect: "manual" });
  const location = response.headers.get("location");
  if (!location) throw new Error(`no redirect from ${address}: ${response.status}`);
  return location;
}

/** Launches `kivora <address>` as a second instance, which hands the address to the running one. */
async function deliverDeepLink(address: string): Promise<void> {
  const { code, stderr } = await runKivora([address], { dataDir });
  expect(code, stderr).toBe(0);
}

beforeAll(async () => {
  dataDir = makeDataDir("kivora-account-");
  await seedDocument(dataDir);
  app = await openKivora({ dataDir });
  page = app.page;
  page.setDefaultTimeout(15_000);
  await onScreen("screen-auth");
  await page.evaluate(MARK_RELEASE_NOTES_SEEN);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataDir, { recursive: true, force: true });
});

describe("account paths", () => {
  it("refuses a wrong password", async () => {
    await signIn({ email: ada.email, password: "not-the-password" });
    await formError("Wrong email or password.");
  });

  it("signs up with the e-mailed code and welcomes the new user at home", async () => {
    await signUpAndVerify(ada, true);
    expect(await page.evaluate(() => localStorage.getItem("kivora-first-name"))).toBe(ada.name);
    expect(await paletteEntries()).toContain(`View ${SEEDED_DECK}`);
  });

  it("signs out and signs in again", async () => {
    await signOut();
    await signIn(ada);
    await toast("Welcome back!");
    await onScreen("screen-home");
  });

  it("refuses to register an address twice", async () => {
    await signOut();
    await startSignUp(ada);
    await formError("An account with this email already exists.");
  });

  it("shows a second account on this machine the same decks", async () => {
    await signUpAndVerify(bob, false);
    expect(await paletteEntries()).toContain(`View ${SEEDED_DECK}`);
    await signOut();
  });

  it("resets a password through the e-mailed link and a second launch", async () => {
    await page.getByRole("tab", { name: "Sign in" }).click();
    await page.getByRole("button", { name: "Forgot password?" }).click();
    await page.getByLabel("Email").fill(ada.email);
    const seen = await outboxSnapshot(dataDir);
    await page.getByRole("button", { name: "Send link" }).click();
    await page.getByText(`Reset link sent to ${ada.email}. Check your inbox.`).waitFor();

    const callback = await followRedirect(await waitForRecoveryLink(dataDir, ada.email, seen));
    expect(callback).toMatch(/^kivora:\/\/auth\/callback#.*type=recovery/);
    await deliverDeepLink(callback);

    await page.getByRole("heading", { name: "Set new password" }).waitFor({ timeout: 15_000 });
    ada.password = "second-secret-3";
    await page.getByLabel("New password", { exact: true }).fill(ada.password);
    await page.getByLabel("Confirm new password").fill(ada.password);
    await page.getByRole("button", { name: "Update password" }).click();
    await toast("Password updated successfully.");
    await onScreen("screen-home");

    await signOut();
    await signIn(ada);
    await onScreen("screen-home");
    await signOut();
  });

  it("reports a failed Google sign-in when the service has no Google provider", async () => {
    let opened: string | null = null;
    await page.route("**/ipc/open_external", async (route) => {
      opened = (route.request().postDataJSON() as { url: string }).url;
      await route.fulfill({ status: 200, contentType: "application/json", body: "true" });
    });
    await page.getByRole("button", { name: "Continue with Google" }).click();
    await page.getByRole("button", { name: "Please continue in browser…" }).waitFor();
    await expect.poll(() => opened, { timeout: 10_000 }).not.toBeNull();
    expect(opened!).toContain("/auth/v1/authorize?provider=google");

    const callback = await followRedirect(opened!);
    expect(callback.startsWith("kivora://auth/callback")).toBe(true);
    await deliverDeepLink(callback);
    await toast("Google sign in failed. Please try again.");
    await page.getByRole("button", { name: "Continue with Google" }).waitFor();
    await page.unroute("**/ipc/open_external");
  });

  it("edits the display name and scales a chosen picture down to 400 pixels", async () => {
    await signIn(ada);
    await onScreen("screen-home");
    await openProfile();
    await page.getByRole("button", { name: "Edit name" }).click();
    await page.getByLabel("Display name").fill("  Augusta  ");
    await page.keyboard.press("Enter");
    await toast("Name updated");
    await page.getByText("Augusta", { exact: true }).waitFor();

    const png = await page.evaluate(async () => {
      const canvas = document.createElement("canvas");
      canvas.width = 1000;
      canvas.height = 500;
      canvas.getContext("2d")!.fillRect(0, 0, 1000, 500);
      return canvas.toDataURL("image/png").split(",")[1]!;
    });
    await page.getByTestId("profile-picture-input").setInputFiles({
      name: "wide.png",
      mimeType: "image/png",
      buffer: Buffer.from(png, "base64"),
    });
    await expect.poll(() => page.evaluate(() => localStorage.getItem("kivora-profile-pic")?.slice(0, 23))).toBe(
      "data:image/jpeg;base64,",
    );
    const size = await page.evaluate(async () => {
      const image = new Image();
      image.src = localStorage.getItem("kivora-profile-pic")!;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    });
    expect(size).toEqual([400, 200]);

    // The name lives in the account: without the copy on this machine, a fresh
    // page still shows it.
    await page.evaluate(() => localStorage.removeItem("kivora-first-name"));
    await page.reload();
    await onScreen("screen-home");
    await openProfile();
    await page.getByText("Augusta", { exact: true }).waitFor();
  });

  it("deletes the account with its password and everything of it on this machine", async () => {
    await page.getByRole("button", { name: "Home", exact: true }).click();
    await onScreen("screen-home");
    // Make sure the data file exists before the deletion.
    await page.keyboard.press("Control+k");
    await page.getByPlaceholder("Search or jump to...").fill("Toggle theme");
    await page.keyboard.press("Enter");
    await expect.poll(() => existsSync(dataFile())).toBe(true);

    await openProfile();
    await page.getByRole("button", { name: "Delete account" }).click();
    const dialog = page.getByRole("dialog", { name: "Delete account?" });
    await dialog.getByPlaceholder("Password").fill(ada.password);
    await dialog.getByRole("button", { name: "Delete account" }).click();
    await toast("Account deleted");
    await onScreen("screen-auth");
    await expect.poll(() => existsSync(dataFile())).toBe(false);
    expect(await page.evaluate(() => localStorage.getItem("kivora-auth"))).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem("kivora-first-name"))).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem("kivora-profile-pic"))).toBeNull();

    // The deleted account is gone from the service too.
    await signIn(ada);
    await formError("Wrong email or password.");

    // The next save writes a fresh document, never the deleted decks.
    await signIn(bob);
    await onScreen("screen-home");
    expect(await paletteEntries()).not.toContain(`View ${SEEDED_DECK}`);
    await page.keyboard.press("Control+k");
    await page.getByPlaceholder("Search or jump to...").fill("Toggle theme");
    await page.keyboard.press("Enter");
    await expect.poll(() => existsSync(dataFile())).toBe(true);
    const saved = JSON.parse(await readFile(dataFile(), "utf8")) as { decks: unknown[] };
    expect(saved.decks).toEqual([]);
  });
});
