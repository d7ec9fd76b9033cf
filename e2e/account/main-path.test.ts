// The account's main path in Chromium and in the real window: a new user signs
// up with the code from the outbox, lands on a styled home screen, signs out
// and signs in again.
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, skipOnboarding, type App } from "../harness/app";

const account = { name: "Grace", email: "grace@example.test", password: "main-path-secret-3" };

// What shows the frame is styled: a visible rail with its own background, in the theme's colours.
const FRAME_STYLES = `
  const rail = document.querySelector('nav[aria-label="Main navigation"]');
  const style = rail && getComputedStyle(rail);
  return { railWidth: rail?.getBoundingClientRect().width ?? 0, railBackground: style?.backgroundColor ?? "",
           position: style?.position ?? "", theme: document.documentElement.dataset.theme };
`;

describe.each(appKinds())("account main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("signs up, reaches a styled home, signs out and signs in again", async () => {
    app = await openApp(kind);
    await app.waitForScreen("screen-auth");
    await signUp(app, account);
    // A new document: the introduction greets the user first.
    await skipOnboarding(app);
    const frame = await app.evaluate<{ railWidth: number; railBackground: string; theme: string }>(FRAME_STYLES);
    expect(frame.theme).toBe("dark");
    expect(frame.railWidth).toBeGreaterThan(40);
    expect(frame.railBackground).not.toBe("rgba(0, 0, 0, 0)");

    await app.click({ role: "button", name: "Profile" });
    await app.waitForScreen("screen-profile");
    await app.click({ role: "button", name: "Sign out" });
    await app.click({ css: '[role="dialog"] button', text: "Sign out" });
    await app.waitForToast("Signed out");
    await app.waitForScreen("screen-auth");

    await app.fill({ label: "Email" }, account.email);
    await app.fill({ label: "Password" }, account.password);
    await app.click({ role: "button", name: "Sign in" });
    await app.waitForToast("Welcome back!");
    await app.waitForScreen("screen-home");
    expect(app.errors()).toEqual([]);
  });
});
