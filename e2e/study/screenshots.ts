// Screenshots of the study screens in the real window, in both themes: the mode
// picker, every card view, the end-session question and the results. For
// looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/study/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-study-shots).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { seedCard, seedDeck } from "../decks/seed";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-study-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

function tourDeck() {
  return seedDeck("Cell Biology", [
    seedCard({ front: "What is the powerhouse of the cell?", back: "The **mitochondrion**" }),
    seedCard({ type: "reverse", front: "Ribosome", back: "Where proteins are made" }),
    seedCard({ type: "cloze", text: "The {{c1::nucleus}} holds the {{c2::DNA}}", front: "The {{c1::nucleus}} holds the {{c2::DNA}}", back: "" }),
    seedCard({ type: "mc", question: "Which organelle makes ATP?", front: "Which organelle makes ATP?", options: ["Golgi body", "Lysosome", "Mitochondrion", "Vacuole"], correctAnswer: "C", back: "" }),
    seedCard({ type: "tf", statement: "Plant cells have a cell wall.", front: "Plant cells have a cell wall.", answer: true, back: "" }),
    seedCard({ type: "code", language: "Python", front: "def area(r):\n    return 3.14159 * r ** 2", back: "The area of a circle of radius r." }),
    seedCard({ front: String.raw`Rate of diffusion: \(J = -D\,\frac{dC}{dx}\)`, back: "Fick's first law" }),
  ]);
}

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await pause(700);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await shot("home");
  await app.press("Control+d");
  await app.waitForScreen("screen-decks");
  await app.click({ css: ".deck-study" });
  await app.waitForVisible({ role: "dialog", name: "Choose a study mode" });
  await shot("picker");
  await app.click({ role: "radio", name: "Custom" });
  await app.type("3");
  await shot("picker-custom");
  await app.click({ role: "radio", name: "All" });
  await app.click({ role: "button", name: "Start session" });
  await app.waitForScreen("screen-study");
  await shot("classic-front");
  await app.press(" ");
  await shot("classic-back");
  await app.press("1");
  await pause(300);
  await shot("reverse-front");
  await app.press(" ");
  await app.press("2");
  await pause(300);
  await app.press(" ");
  await shot("cloze-back");
  await app.press("3");
  await pause(300);
  await shot("mc");
  await app.press("b");
  await pause(400);
  await shot("mc-chosen");
  await pause(1200);
  await shot("tf");
  await app.press("a");
  await pause(1500);
  await shot("code-front");
  await app.press(" ");
  await shot("code-back");
  await app.click({ css: ".study-shortcuts-button" });
  await shot("shortcuts");
  await app.click({ css: ".study-shortcuts-button" });
  await app.press("Escape");
  await shot("end-dialog");
  await app.press("Escape");
  await app.click({ role: "tab", name: "Type" });
  await app.press("3");
  await pause(400);
  await shot("typed");
  await app.type("wrong answer");
  await app.press("Enter");
  await shot("typed-wrong");
  await app.press(" ");
  await app.click({ role: "tab", name: "Speed" });
  await pause(300);
  await shot("speed");
  await pause(5200);
  await shot("speed-revealed");
  await app.click({ role: "tab", name: "Classic" });
  await app.press("4");
  // Finish: each remaining card answered right.
  for (let i = 0; i < 16; i++) {
    const view = await app.evaluate<string | null>(`return document.querySelector('[data-screen="screen-study"] [data-view]')?.dataset.view ?? null;`);
    if (view === null) break;
    if (view === "mc") await app.press("c");
    else if (view === "tf") await app.press("a");
    else {
      await app.press(" ");
      await pause(150);
      await app.press("3");
    }
    await pause(1600);
  }
  await app.waitForScreen("screen-complete");
  await shot("results");
}

it("study screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const app = await openApp(kind, {
      data: { decks: [tourDeck()], settings: { theme, hasCompletedOnboarding: true, soundEffects: false, speedRoundSpeed: 5 }, stats: {} },
    });
    await touring(app, () => tour(app, theme));
  }
});
