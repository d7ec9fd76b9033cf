// Screenshots of the recovery screen and of the Settings backups row in the
// real window, in both themes. For looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/backups/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-backups-shots).
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { documentWith, prepareFolder } from "./fixtures";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-backups-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(700);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await app.waitForScreen("screen-recovery");
  // Without a document the page shows the theme it last applied, as a returning user would see it.
  await app.evaluate(`localStorage.setItem("kivora-theme", arguments[0]); return true;`, theme);
  await app.reload();
  await app.waitForScreen("screen-recovery");
  await app.waitForVisible({ role: "button", name: "Restore this backup" });
  await shot("recovery");
  await app.click({ role: "button", name: "Restore this backup" });
  await app.waitForScreen("screen-auth");
  await signUp(app, TEST_ACCOUNT);
  await app.press("Control+,");
  await app.waitForScreen("screen-settings");
  await app.waitForVisible({ css: ".backups-item" });
  await app.evaluate(`document.querySelector(".settings-data").scrollIntoView({ block: "start" }); return true;`);
  await shot("settings-backups");
  await app.click({ css: ".backups-item:nth-child(3) .backups-restore" });
  await app.waitForVisible({ role: "heading", name: "Restore this backup?" });
  await shot("restore-dialog");
}

it("backups screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const folder = prepareFolder(JSON.stringify(documentWith({ Biology: 40 }, theme)).slice(0, 200), [
      { hoursAgo: 0.5, data: documentWith({ Biology: 42, Chemistry: 18, "Spanish verbs": 120 }, theme) },
      { hoursAgo: 3, data: documentWith({ Biology: 40, Chemistry: 18, "Spanish verbs": 110 }, theme) },
      { hoursAgo: 27, data: documentWith({ Biology: 36, Chemistry: 12 }, theme) },
      { hoursAgo: 24 * 4, data: documentWith({ Biology: 30, Chemistry: 12 }, theme) },
      { hoursAgo: 24 * 12, data: documentWith({ Biology: 22 }, theme) },
      { hoursAgo: 24 * 30, data: "{\"decks\": [" },
    ]);
    const app = await openApp(kind, { dataDir: folder.dataDir });
    try {
      await touring(app, () => tour(app, theme));
    } finally {
      rmSync(folder.dataDir, { recursive: true, force: true });
    }
  }
});
