// Screenshots of the update dialog in the real window, in both themes: the
// offer with its notes, the download held at a quarter, the download of a file
// without a size, and the error a bad signature ends in. For looking at, not
// for comparing. Run with
//   node_modules/.bin/vitest run --config e2e/updates/vitest.screenshots.config.ts
// The pictures land in $KIVORA_SHOTS_DIR (default /tmp/kivora-update-shots).
import { mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import { openApp, type App } from "../harness/app";
import { nextKivoraBinary } from "../harness/update-release";
import { openReleases } from "./publish";
import type { ReleaseServer } from "../harness/update-release";
import { pause, touring } from "../harness/tour";

const outDir = process.env.KIVORA_SHOTS_DIR ?? "/tmp/kivora-update-shots";
const kind = process.env.KIVORA_SHOTS_KIND === "chromium" ? "chromium" : "window";

const NOTES = [
  "Study sessions pick up where you left them, even after a restart.",
  "Imports from Anki keep their card order.",
  "The statistics screen draws faster with large collections.",
  "Fixed: the daily reminder could fire twice after waking from sleep.",
].join("\n");

/** Resolves after the page has drawn a few frames. */
const FRAMES = `
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  return frame().then(frame).then(frame).then(() => true);
`;

async function poll(what: string, probe: () => Promise<boolean>): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (!(await probe())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await pause(100);
  }
}

async function tour(app: App, releases: ReleaseServer, name: (shot: string) => string): Promise<void> {
  // Blurred backdrops draw slowly in a window without a GPU: give the page time to settle.
  const shot = async (label: string) => {
    await pause(800);
    await app.evaluate(FRAMES);
    await pause(1500);
    writeFileSync(join(outDir, name(label)), await app.screenshot());
  };
  const has = (css: string) => app.evaluate<boolean>(`return document.querySelector(arguments[0]) !== null;`, css);
  await poll("the update dialog", () => has(".update-dialog"));
  await shot("1-prompt");
  await app.press("Tab");
  await app.press("Tab");
  await shot("1-prompt-focus");
  await app.click({ role: "button", name: "Update and restart" });
  await poll("progress", () => app.evaluate<boolean>(`return Number(document.querySelector('[role="progressbar"]')?.getAttribute("aria-valuenow")) > 0;`));
  await shot("2-downloading");
  releases.releaseHeld();
  await poll("the error", () => has('.update-dialog [role="alert"]'));
  await shot("3-error");
  releases.holdAfter(4096, { withoutSize: true });
  await app.click({ role: "button", name: "Try again" });
  await poll("the second download", () => has('.update-dialog [role="status"]'));
  await shot("4-downloading-without-size");
  releases.releaseHeld();
}

it("update dialog screenshots", async () => {
  mkdirSync(outDir, { recursive: true });
  const releases = await openReleases();
  try {
    for (const theme of ["dark", "light"]) {
      // A changed byte: the download ends in the error state.
      releases.publishTampered(nextKivoraBinary(), NOTES);
      releases.host.holdAfter(Math.floor(statSync(nextKivoraBinary()).size / 4));
      const app = await openApp(kind, {
        binary: releases.installCopy(),
        data: { decks: [], settings: { theme, hasCompletedOnboarding: true }, stats: {} },
        env: releases.env,
      });
      await touring(app, () => tour(app, releases.host, (label) => `${theme}-${label}.png`));
    }
  } finally {
    await releases.close();
  }
});
