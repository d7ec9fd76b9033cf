// Import screen figures with a 20,000-note Anki package (current layout,
// collection.anki21b), in Chromium against browser mode:
//   - from the click on the Anki tile (the file dialog answered at once by
//     KIVORA_PICK_FILE) until the review list is painted, less the screen's
//     fixed 1.5 s "importing" pause; split into reading (host read, bridge,
//     preview rows, until the pause is painted) and showing the review;
//   - from the click on "Add 20000 cards" until the deck screen's list is
//     painted, and until the data file on disk holds the new document.
// Main-thread CPU time over each span comes from a Chromium trace, as in
// the other browser benchmarks (trace.ts); wall times are in-page clocks.
import { statSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { seedCard, seedDeck, seedDocument } from "../e2e/decks/seed";
import { openSignedInPage } from "../e2e/decks/signed-in-page";
import { fileShelf } from "../e2e/transfer/files";
import { mainThreadTime, median, traceMark, type TraceEvent } from "./trace";

const NOTES = Number(process.env.KIVORA_BENCH_NOTES ?? 20_000);
const SESSIONS = Number(process.env.KIVORA_BENCH_SESSIONS ?? 3);
const READS_PER_SESSION = 3;
const IMPORTING_MS = 1500;

/** CPU time of the renderer's main thread between the two console.timeStamp marks. */
function mainThreadCpuMs(events: TraceEvent[]): number {
  const start = traceMark(events, "bench-start");
  const end = traceMark(events, "bench-end");
  if (!start || !end) throw new Error("trace lacks the marks bench-start and bench-end");
  return mainThreadTime(events, start.pid, start.ts, end.ts).cpu;
}

/**
 * Clicks `selector` and resolves with the in-page times (ms after the click)
 * at which each of `waitFor` was first painted: checked every frame, and
 * counted two frames after it appears.
 */
async function clickAndTime(page: Page, selector: string, waitFor: string[]): Promise<number[]> {
  return page.evaluate(
    ({ selector, waitFor }) =>
      new Promise<number[]>((done) => {
        const times: number[] = [];
        const start = performance.now();
        console.timeStamp("bench-start");
        (document.querySelector(selector) as HTMLElement).click();
        const check = () => {
          const next = waitFor[times.length];
          if (next === undefined) return;
          if (document.querySelector(next)) {
            requestAnimationFrame(() =>
              requestAnimationFrame(() => {
                times.push(performance.now() - start);
                if (times.length === waitFor.length) {
                  console.timeStamp("bench-end");
                  done(times);
                } else check();
              }),
            );
          } else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    { selector, waitFor },
  );
}

async function traced<T>(browser: Browser, page: Page, action: () => Promise<T>): Promise<{ value: T; cpu: number }> {
  await browser.startTracing(page, { categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel"] });
  const value = await action();
  const trace = JSON.parse((await browser.stopTracing()).toString()) as { traceEvents: TraceEvent[] };
  return { value, cpu: mainThreadCpuMs(trace.traceEvents) };
}

const fmt = (ms: number) => `${ms.toFixed(0)} ms`;
const describe = (label: string, values: number[]) => `${label} median ${fmt(median(values))} (min ${fmt(Math.min(...values))}, max ${fmt(Math.max(...values))})`;

it(`import screen with a ${NOTES}-note Anki package`, async () => {
  const shelf = fileShelf();
  shelf.choose(shelf.ankiBench(NOTES, "current"));
  const reading: number[] = [];
  const reviewShown: number[] = [];
  const readCpu: number[] = [];
  const addShown: number[] = [];
  const addSaved: number[] = [];
  const addCpu: number[] = [];
  try {
    for (let session = 0; session < SESSIONS; session++) {
      const data = { ...seedDocument([seedDeck("Biology", [seedCard({ front: "Cell", back: "Unit of life" })])]), settings: { hasCompletedOnboarding: true } };
      const opened = await openSignedInPage({ data, env: { KIVORA_PICK_FILE: shelf.chosen } });
      const { page, browser } = opened;
      try {
        for (let read = 0; read < READS_PER_SESSION; read++) {
          await page.keyboard.press("Control+i");
          await page.waitForSelector('.import-tile[data-kind="anki"]');
          const { value: times, cpu } = await traced(browser, page, () =>
            clickAndTime(page, '.import-tile[data-kind="anki"]', [".import-importing", ".import-row"]),
          );
          reading.push(times[0]!);
          reviewShown.push(times[1]! - IMPORTING_MS);
          readCpu.push(cpu);
          if (read < READS_PER_SESSION - 1) {
            await page.getByRole("button", { name: "Start over" }).click();
          }
        }
        const rows = await page.locator(".import-row").count();
        if (session === 0) console.log(`rows drawn in the review of ${NOTES} cards: ${rows}`);

        const dataFile = join(opened.server.dataDir, "kivora-data.json");
        const before = statSync(dataFile).mtimeMs;
        const clicked = Date.now();
        const { value: shown, cpu } = await traced(browser, page, () => clickAndTime(page, ".import-review-footer .btn-primary", ['[data-screen="screen-deck"] .card-row']));
        while (statSync(dataFile).mtimeMs === before) await new Promise((wait) => setTimeout(wait, 5));
        addSaved.push(statSync(dataFile).mtimeMs - clicked);
        addShown.push(shown[0]!);
        addCpu.push(cpu);
      } finally {
        await opened.close();
      }
    }
  } finally {
    shelf.remove();
  }
  console.log(`choose file -> review list shown, less the ${IMPORTING_MS} ms pause: ${describe("wall", reviewShown)}; of which reading until the pause shows: ${describe("wall", reading)}; main-thread CPU over the whole span ${describe("", readCpu)}`);
  console.log(`"Add ${NOTES} cards" -> deck screen shown: ${describe("wall", addShown)}; main-thread CPU ${describe("", addCpu)}; data file written: ${describe("wall", addSaved)}`);
});
