// Screenshots of the import screen in the real window, in both themes: the
// sources, a file dragged over the drop zone, a refused drop, the extracting
// step, the review (all kept, some discarded, an existing deck as target) and
// the deck it lands in. For looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/transfer/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-import-shots).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { seedCard, seedDeck } from "../decks/seed";
import { fileShelf } from "./files";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-import-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

/** A drag event as the window delivers it, at a point inside the drop zone or beside it. */
const emitDrag = (app: App, event: string, inside: boolean, path?: string) =>
  app.evaluate(
    `const [event, inside, path] = arguments;
     const zone = document.querySelector(".import-drop").getBoundingClientRect();
     const at = inside ? { x: zone.left + zone.width / 2, y: zone.top + zone.height / 2 } : { x: 4, y: 4 };
     window.__kivoraEmit(event, { type: event.slice(5), paths: path ? [path] : [], position: { x: at.x * devicePixelRatio, y: at.y * devicePixelRatio } });`,
    event,
    inside,
    path,
  );

async function tour(app: App, theme: string, files: { zip: string; choose(): void }): Promise<void> {
  const shot = async (name: string, settle = 700) => {
    await pause(settle);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await app.press("Control+i");
  await app.waitForScreen("screen-import");
  await shot("source");
  await emitDrag(app, "drag-enter", true, files.zip);
  await shot("drop-over", 400);
  await emitDrag(app, "drag-drop", true, files.zip);
  await app.waitForVisible({ css: ".import-drop-error", text: "This file type is not supported" });
  await shot("drop-refused", 400);

  files.choose();
  await app.click({ role: "button", name: "Anki deck (.apkg)" });
  await app.waitForVisible({ css: ".import-importing" });
  await shot("importing", 500);
  await app.waitForVisible({ css: ".import-review-title" });
  await shot("review", 500);
  for (const row of ["02", "05", "06"]) await app.click({ role: "button", name: `Keep card ${row}` });
  await app.click({ label: "Keep card 07" });
  await shot("review-discarded", 400);
  await app.evaluate(
    `const select = document.querySelector('select[aria-label="Target deck"]');
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, select.options[1].value);
     select.dispatchEvent(new Event("change", { bubbles: true }));`,
  );
  await shot("review-existing", 400);
  await app.click({ css: ".import-review-footer .btn-primary" });
  await app.waitForScreen("screen-deck");
  await shot("added");
}

it("import screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  const shelf = fileShelf();
  const anki = shelf.ankiBench(240, "current");
  const files = { zip: shelf.write("archive.zip", "PK"), choose: () => shelf.choose(anki) };
  try {
    for (const theme of ["dark", "light"]) {
      const decks = [
        seedDeck("Spanish Verbs", [seedCard({ front: "hablar", back: "to speak" })]),
        seedDeck("Cell Biology", [seedCard({ front: "Ribosome", back: "Makes proteins" })]),
      ];
      const app = await openApp(kind, {
        data: { decks, settings: { theme, hasCompletedOnboarding: true }, stats: {} },
        env: { KIVORA_PICK_FILE: shelf.chosen },
      });
      await touring(app, () => tour(app, theme, files));
    }
  } finally {
    shelf.remove();
  }
});
