// The frame's main path in Chromium and in the real window: after signing up,
// Ctrl+K opens the palette, its "Toggle theme" entry switches the theme, Escape
// closes it, and Ctrl+D moves to the decks screen.
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, skipOnboarding, type App } from "../harness/app";

const theme = `return { theme: document.documentElement.dataset.theme,
  background: getComputedStyle(document.body).backgroundColor };`;

describe.each(appKinds())("frame main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("opens the palette, toggles the theme and navigates by key", async () => {
    app = await openApp(kind);
    await app.waitForScreen("screen-auth");
    await signUp(app, { name: "Lin", email: "lin@example.test", password: "frame-secret-4" });
    // A new document: the introduction greets the user first.
    await skipOnboarding(app);
    const dark = await app.evaluate<{ theme: string; background: string }>(theme);
    expect(dark.theme).toBe("dark");

    await app.press("Control+k");
    await app.waitForVisible({ css: ".palette-entry", text: "Toggle theme" });
    await app.type("toggle theme");
    await app.press("Enter");
    await expect.poll(() => app!.evaluate<{ theme: string }>(theme).then((now) => now.theme)).toBe("light");
    const light = await app.evaluate<{ background: string }>(theme);
    expect(light.background).not.toBe(dark.background);

    await app.press("Control+k");
    await app.waitForVisible({ css: ".palette-entry" });
    await app.press("Escape");
    await expect.poll(() => app!.evaluate<number>(`return document.querySelectorAll(".palette-entry").length;`)).toBe(0);
    await app.press("Control+d");
    await app.waitForScreen("screen-decks");
    expect(app.errors()).toEqual([]);
  });
});
