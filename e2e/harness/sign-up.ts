// Signing up through the sign-in screen of an open page, with the code the
// local services wrote to the outbox. Ends on the home screen.
import type { Page } from "playwright-core";
import { outboxSnapshot, waitForSignUpCode } from "./outbox";

export interface TestAccount {
  name: string;
  email: string;
  password: string;
}

export const TEST_ACCOUNT: TestAccount = { name: "Tess", email: "tess@example.test", password: "tess-secret-1" };

export async function signUpInPage(page: Page, dataDir: string, account: TestAccount = TEST_ACCOUNT): Promise<void> {
  await page.locator('[data-screen="screen-auth"]').waitFor({ state: "visible" });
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
