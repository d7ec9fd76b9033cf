// Screenshots of the settings screen in the real window, in both themes: the
// top and the foot of the screen, the open time picker and the what's-new
// dialog. For looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/settings/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-settings-shots).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { seededDocument } from "./settings-page";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-settings-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

const scrollTo = (app: App, top: number) =>
  app.evaluate(`document.querySelector('[data-screen="screen-settings"]').scrollTop = arguments[0]; return true;`, top);

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(700);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await app.press("Control+,");
  await app.waitForScreen("screen-settings");
  await shot("top");
  await scrollTo(app, 480);
  await shot("middle");
  await app.click({ label: "Reminder time" });
  await shot("time-picker");
  await app.press("Escape");
  await scrollTo(app, 10_000);
  await shot("foot");
  await app.click({ role: "button", name: "Kivora · Beta - v0.9.7" });
  await shot("whats-new");
}

it("settings screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const app = await openApp(kind, {
      data: seededDocument({ theme, notifications: true, notificationTime: "21:30", speedRoundSpeed: 75 }, { stats: { totalReviewed: 1284 } }),
    });
    await touring(app, () => tour(app, theme));
  }
});
