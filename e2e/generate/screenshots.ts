// Screenshots of the create screen in the real window, in both themes: the
// empty screen, the choices, generating, an error, the generated cards with the
// inline editor, the history with its dialog and the delete question. For
// looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/generate/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-generate-shots).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { seedCard, seedDeck } from "../decks/seed";
import { CELL_NOTES, CHATTER, CODE_NOTES, chooseTarget, choosePdf, generate, openCreate, pasteNotes } from "./drive";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-generate-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

/** Holds the next generation requests back for `ms`, so the generating panel can be seen. */
const holdRequests = (app: App, ms: number) =>
  app.evaluate(
    `const real = window.fetch;
     window.fetch = (input, init) => String(input).endsWith("/api/generate-cards")
       ? new Promise((done) => setTimeout(() => done(real(input, init)), arguments[0]))
       : real(input, init);`,
    ms,
  );

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(700);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await openCreate(app);
  await shot("empty");

  await pasteNotes(app, CELL_NOTES);
  await app.click({ role: "radio", name: "Custom" });
  await chooseTarget(app, "new");
  await app.fill({ label: "New deck name" }, "Cell Biology");
  await shot("choices");

  await choosePdf(app, "Lecture 4 - Cell organelles.pdf", { size: 2048 });
  await shot("pdf");
  await app.click({ role: "button", name: "Remove PDF" });

  await pasteNotes(app, CHATTER);
  await app.click({ role: "button", name: "Generate with Kivora AI" });
  await app.waitForVisible({ css: ".gen-error" });
  await shot("error");

  await pasteNotes(app, CELL_NOTES);
  await app.click({ role: "radio", name: "20" });
  await holdRequests(app, 4000);
  await app.click({ role: "button", name: "Generate with Kivora AI" });
  await app.waitForVisible({ role: "heading", name: "Generating cards..." });
  await shot("generating");
  await app.waitForVisible({ css: ".gen-results-title", text: "Generated" });
  await shot("results");

  const editorShot = async (type: string) => {
    const position = await app.evaluate<number>(`return [...document.querySelectorAll(".gen-card")].findIndex((row) => row.dataset.type === arguments[0]) + 1;`, type);
    if (position === 0) return;
    await app.click({ css: `.gen-card:nth-child(${position}) .gen-card-edit` });
    await shot(`editor-${type}`);
    await app.press("Escape");
  };
  await editorShot("basic");
  await editorShot("mc");
  await app.click({ role: "button", name: "New Generation" });

  for (const [style, notes, type] of [["Fill in blank", CELL_NOTES, "cloze"], ["Quiz", CELL_NOTES, "tf"], ["Mixed", CODE_NOTES, "code"]] as const) {
    await pasteNotes(app, notes);
    await app.click({ role: "radio", name: style });
    await generate(app);
    await editorShot(type);
    if (type === "code") await shot("results-code");
    await app.click({ role: "button", name: "New Generation" });
  }
  await pause(1800);
  await shot("history");
  await app.click({ css: ".gen-history-list .link-button" });
  await shot("all-generations");
  await app.click({ role: "button", name: "Close" });
  await app.click({ css: ".gen-history-list .gen-history-delete" });
  await shot("delete");
  await app.press("Escape");
}

it("create screen screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const app = await openApp(kind, {
      data: {
        decks: [seedDeck("Biology", [seedCard({ front: "Cell", back: "Unit of life" })])],
        settings: { theme, hasCompletedOnboarding: true, soundEffects: false },
        stats: {},
      },
    });
    await touring(app, () => tour(app, theme));
  }
});
