// Screenshots of onboarding and what's-new in the real window, in both themes:
// each step of the introduction, the introduction over the release notes, the
// release notes alone and scrolled to their end. For looking at, not for
// comparing. Run with
//   node_modules/.bin/vitest run --config e2e/onboarding/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-onboarding-shots).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-onboarding-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(2500);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT, { releaseNotesUnseen: true });
  await app.waitForVisible({ role: "heading", name: "Welcome to Kivora" });
  await shot("1-welcome");
  await app.press("Enter");
  await shot("2-how-it-works");
  await app.click({ role: "button", name: "Next" });
  await shot("3-first-deck");
  await app.press("Tab");
  await shot("3-first-deck-focus");
  await app.click({ role: "button", name: "Skip for now" });
  await shot("4-whats-new");
  await app.evaluate(`document.querySelector(".whats-new-body").scrollTop = 1e6;`);
  await shot("5-whats-new-end");
  await app.click({ role: "button", name: "Got it" });
  await shot("6-home");
}

it("onboarding screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const app = await openApp(kind, { data: { decks: [], settings: { theme }, stats: {} } });
    try {
      await tour(app, theme);
    } finally {
      const errors = app.errors();
      if (errors.length) console.log(errors.join("\n"));
      await app.close();
    }
  }
});
