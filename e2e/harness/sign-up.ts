// Signing up through the sign-in screen of an open page, with the code the
// local services wrote to the outbox. Ends on the home screen.
import type { Page } from "playwright-core";
import { CHANGE_LOG, newestEntry } from "../../ui/model/whats-new";
import { outboxSnapshot, waitForSignUpCode } from "./outbox";

export interface TestAccount {
  name: string;
  email: string;
  password: string;
}

export const TEST_ACCOUNT: TestAccount = { name: "Tess", email: "tess@example.test", password: "tess-secret-1" };

/** The version the what's-new dialog stores under "kivora-last-seen-version" once closed. */
export const NEWEST_RELEASE = newestEntry(CHANGE_LOG)!.version;

/**
 * A page script that marks the newest release notes as read on this device, as
 * for a returning user, so that their dialog does not open over the screens a
 * suite drives.
 */
export const MARK_RELEASE_NOTES_SEEN = `localStorage.setItem("kivora-last-seen-version", ${JSON.stringify(NEWEST_RELEASE)});`;

export interface SignUpOptions {
  /** Leave the newest release notes unread, so that their dialog opens after sign-up. */
  releaseNotesUnseen?: boolean;
}

export async function signUpInPage(page: Page, dataDir: string, account: TestAccount = TEST_ACCOUNT, options: SignUpOptions = {}): Promise<void> {
  await page.locator('[data-screen="screen-auth"]').waitFor({ state: "visible" });
  if (!options.releaseNotesUnseen) await page.evaluate(MARK_RELEASE_NOTES_SEEN);
  await page.getByRole("tab", { name: "Sign up" }).click();
  await page.getByLabel("First name").fill(account.name);
  await page.getByLabel("Email").fill(account.email);
  await page.getByLabel("Password", { exact: true }).fill(account.password);
  await page.getByLabel("Confirm password").fill(account.password);
  const seen = await outboxSnapshot(dataDir);
  await page.getByRole("button", { name: "Create account" }).click();
  const code = await waitForSignUpCode(dataDir, account.email, seen);
  await page.getByLabel("Digit 1").click();
  await page.keyboard.type(code);
  await page.getByRole("button", { name: "Verify email" }).click();
  await page.locator('[data-screen="screen-home"]').waitFor({ state: "visible" });
}

/** Walks a new user's introduction to its end through "Skip for now". */
export async function skipOnboardingInPage(page: Page): Promise<void> {
  const onboarding = page.getByRole("dialog", { name: "Welcome to Kivora" });
  await onboarding.getByRole("button", { name: "Get started" }).click();
  await onboarding.getByRole("button", { name: "Next" }).click();
  await onboarding.getByRole("button", { name: "Skip for now" }).click();
  await onboarding.waitFor({ state: "detached" });
}
