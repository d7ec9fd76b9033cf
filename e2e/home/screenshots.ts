// Screenshots of the dashboard and of the statistics in every range, in both
// themes, at the window's size, and of both screens in a small window. For
// looking at, not for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/home/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-home-shots).
// KIVORA_SHOTS_KIND=chromium takes the large ones in browser mode instead of the window.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, signUp, type App } from "../harness/app";
import { openKivora } from "../harness/index";
import { signUpInPage, TEST_ACCOUNT } from "../harness/sign-up";
import { seedDocument } from "./seed";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-home-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";
const RANGES = [
  ["7d", "7 days"],
  ["30d", "30 days"],
  ["1y", "1 year"],
  ["all", "All"],
] as const;

/** Waits until every transition and entrance animation has ended (the flame's endless pulse aside). */
const SETTLED = `return document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getTiming().iterations === Infinity);`;

async function settle(app: App): Promise<void> {
  await pause(300);
  for (let i = 0; i < 50 && !(await app.evaluate<boolean>(SETTLED)); i++) await pause(100);
  await pause(200);
}

const scrollScreen = (app: App, top: number) =>
  app.evaluate(`document.querySelector("[data-screen]:not([data-leaving])").scrollTop = arguments[0];`, top);

async function tour(app: App, theme: string): Promise<void> {
  const shot = async (name: string) => {
    await settle(app);
    writeFileSync(join(outDir, `${theme}-${name}.png`), await app.screenshot());
  };
  await signUp(app, TEST_ACCOUNT);
  await pause(3500); // the welcome toast goes
  await shot("home");
  await scrollScreen(app, 10_000);
  await shot("home-lower");
  await scrollScreen(app, 0);
  await app.click({ role: "button", name: "Stats" });
  await app.waitForScreen("screen-stats");
  for (const [value, label] of RANGES) {
    await app.click({ role: "radio", name: label });
    await shot(`stats-${value}`);
  }
}

it("home and statistics screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["dark", "light"]) {
    const app = await openApp(kind, { data: seedDocument(Date.now(), { settings: { theme } }) });
    await touring(app, () => tour(app, theme));
  }

  // A small window, and a first day with no decks yet, in browser mode.
  for (const [name, data] of [
    ["small", seedDocument(Date.now())],
    ["empty", seedDocument(Date.now(), { decks: [], history: [], settings: { theme: "light" } })],
  ] as const) {
    const { writeFile, mkdtemp } = await import("node:fs/promises");
    const { tmpdir } = await import("node:os");
    const dataDir = await mkdtemp(join(tmpdir(), "kivora-home-shots-"));
    await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(data));
    const kivora = await openKivora({ dataDir });
    try {
      if (name === "small") await kivora.page.setViewportSize({ width: 960, height: 640 });
      else await kivora.page.setViewportSize({ width: 1280, height: 820 });
      await signUpInPage(kivora.page, dataDir);
      await pause(1200);
      writeFileSync(join(outDir, `${name}-home.png`), await kivora.page.screenshot({ fullPage: false }));
      if (name === "small") {
        await kivora.page.evaluate(() => document.querySelector("[data-screen]")!.scrollTo(0, 560));
        await pause(600);
        writeFileSync(join(outDir, `${name}-home-lower.png`), await kivora.page.screenshot());
        await kivora.page.evaluate(() => document.querySelector("[data-screen]")!.scrollTo(0, 10_000));
        await pause(600);
        writeFileSync(join(outDir, `${name}-home-bottom.png`), await kivora.page.screenshot());
        await kivora.page.getByRole("button", { name: "Stats" }).click();
        await pause(1200);
        writeFileSync(join(outDir, `${name}-stats.png`), await kivora.page.screenshot());
      }
    } finally {
      await kivora.close();
    }
  }
});
