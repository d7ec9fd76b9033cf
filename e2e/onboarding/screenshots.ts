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
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-onboarding-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

/** Resolves once the page has drawn a few frames with no step of the introduction still sliding. */
const SETTLED = `
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  const settled = () => document.querySelectorAll(".onboarding-step").length <= 1;
  const wait = () => frame().then(() => (settled() ? frame().then(frame).then(() => true) : wait()));
  return wait();
`;

async function tour(app: App, theme: string): Promise<void> {
  // Blurred backdrops draw slowly in a window without a GPU: wait for the page's frames.
  const shot = async (name: string) => {
    await pause(500);
    await app.evaluate(SETTLED);
    await pause(1000);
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
    await touring(app, () => tour(app, theme));
  }
});
