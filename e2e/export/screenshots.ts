// Screenshots of the export and import dialogs in the real window, in both
// themes: the deck's export dialog, the decks screen's "Export all", the deck
// screen's import dialog and the toast after an export. For looking at, not for
// comparing. Run with
//   node_modules/.bin/vitest run --config e2e/export/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-export-shots).
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { seedDeck } from "../decks/seed";
import { anatomy, pharmacology } from "./seed";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-export-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(1200);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await app.press("Control+d");
  await app.waitForScreen("screen-decks");
  await app.click({ role: "button", name: "Export all" });
  await app.waitForVisible({ role: "dialog", name: "Export all decks" });
  await shot("export-all");
  await app.press("ArrowDown");
  await shot("export-all-keys");
  await app.press("Escape");
  await pause(400);

  await app.click({ css: ".deck-name", text: "Advanced Cardiovascular Pharmacology and Therapy" });
  await app.waitForScreen("screen-deck");
  await app.click({ role: "button", name: "More" });
  await app.click({ role: "menuitem", name: "Export" });
  await shot("export-deck");
  await app.click({ role: "button", name: "CSV" });
  await shot("exported-toast");
  await app.click({ role: "button", name: "More" });
  await app.click({ role: "menuitem", name: "Import" });
  await shot("import-deck");
  await app.press("Escape");
}

it("export screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  const downloads = mkdtempSync(join(tmpdir(), "kivora-shots-downloads-"));
  try {
    for (const theme of ["dark", "light"]) {
      const decks = [pharmacology(), anatomy(), seedDeck("Advanced Cardiovascular Pharmacology and Therapy")];
      const app = await openApp(kind, { data: { decks, settings: { theme, hasCompletedOnboarding: true }, stats: {} }, env: { KIVORA_DOWNLOAD_DIR: downloads } });
      await touring(app, () => tour(app, theme));
    }
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
});
