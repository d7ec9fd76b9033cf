// Deck screen figures with a 20,000-card deck, in Chromium against browser
// mode: the main-thread time from the key press that opens the deck until its
// screen is painted, and from each search keystroke until the list is painted.
// Main-thread time is the sum of the renderer main thread's tasks in that
// span, read from a Chromium trace, so waiting on animations is not counted;
// the CPU time of those tasks is reported beside their wall time, which a
// busy machine stretches.
import { it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { seedDeck, seedDocument } from "../e2e/decks/seed";
import { generatedCard } from "./generated-cards";
import { describeTimes, fmt, mainThreadTime, median, traceMark, type TaskTime, type TraceEvent } from "./trace";
import { openDeckInPage, openSignedInPage } from "../e2e/decks/signed-in-page";

const CARD_COUNT = Number(process.env.KIVORA_BENCH_CARDS ?? 20_000);
const OPENS = Number(process.env.KIVORA_BENCH_REPEATS ?? 7);
const SEARCH = "process 12";

/** Sums the renderer main thread's tasks between two console.timeStamp marks. */
function mainThreadMs(events: TraceEvent[], startMark: string, endMark: string): TaskTime {
  const start = traceMark(events, startMark);
  const end = traceMark(events, endMark);
  if (!start || !end) throw new Error(`trace lacks the marks ${startMark} and ${endMark}`);
  return mainThreadTime(events, start.pid, start.ts, end.ts);
}

/** Runs `action` between two marks in a trace and returns the main thread's time in between. */
async function traced(browser: Browser, page: Page, action: () => Promise<void>) {
  await browser.startTracing(page, { categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel"] });
  await page.evaluate(() => console.timeStamp("bench-start"));
  await action();
  // Two frames after the change: the list is laid out and painted.
  await page.evaluate(
    () =>
      new Promise<void>((done) =>
        requestAnimationFrame(() =>
          requestAnimationFrame(() => {
            console.timeStamp("bench-end");
            done();
          }),
        ),
      ),
  );
  const trace = JSON.parse((await browser.stopTracing()).toString()) as { traceEvents: TraceEvent[] };
  return mainThreadMs(trace.traceEvents, "bench-start", "bench-end");
}


it(`deck screen with ${CARD_COUNT} cards`, async () => {
  const cards = Array.from({ length: CARD_COUNT }, (_, n) => generatedCard(n));
  const big = seedDeck("Big Deck", cards);
  const session = await openSignedInPage({ data: { ...seedDocument([big, seedDeck("Other")]), settings: { hasCompletedOnboarding: true, reduceMotion: true } } });
  const { page, browser } = session;
  try {
    // Warm the code paths once.
    await openDeckInPage(page, "Big Deck");
    await page.keyboard.press("Control+h");
    await page.waitForSelector('[data-screen="screen-home"]');

    const opens: TaskTime[] = [];
    for (let run = 0; run < OPENS; run++) {
      await page.keyboard.press("Control+k");
      await page.keyboard.type("view big deck");
      opens.push(
        await traced(browser, page, async () => {
          await page.keyboard.press("Enter");
          await page.waitForSelector('[data-screen="screen-deck"] .card-row');
        }),
      );
      await page.keyboard.press("Control+h");
      await page.waitForSelector('[data-screen="screen-home"]');
    }
    await openDeckInPage(page, "Big Deck");

    const search = page.getByLabel("Search cards");
    await search.click();
    const keystrokes: TaskTime[] = [];
    for (let round = 0; round < 3; round++) {
      for (const key of SEARCH) keystrokes.push(await traced(browser, page, () => page.keyboard.press(key === " " ? "Space" : key)));
      const shown = await page.locator(".card-showing").textContent();
      for (let i = 0; i < SEARCH.length; i++) keystrokes.push(await traced(browser, page, () => page.keyboard.press("Backspace")));
      if (round === 0) console.log(`search "${SEARCH}": ${shown}`);
    }
    const rows = await page.locator(".card-row").count();

    console.log(`deck screen open, ${CARD_COUNT} cards, ${OPENS} opens, main thread: ${describeTimes(opens)}; longest task ${fmt(median(opens.map((o) => o.longest)))}`);
    console.log(`search keystroke, ${keystrokes.length} keys typing and deleting "${SEARCH}", main thread: ${describeTimes(keystrokes)}`);
    console.log(`rows in the document with the full list shown: ${rows}`);
    console.log(`keystrokes in order, CPU ms: ${keystrokes.map((k) => k.cpu.toFixed(0)).join(" ")}`);
  } finally {
    await session.close();
  }
});
