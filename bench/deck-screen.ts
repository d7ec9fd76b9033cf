// Deck screen figures with a 20,000-card deck, in Chromium against browser
// mode: the main-thread time from the key press that opens the deck until its
// screen is painted, and from each search keystroke until the list is painted.
// Main-thread time is the sum of the renderer main thread's tasks in that
// span, read from a Chromium trace, so waiting on animations is not counted;
// the CPU time of those tasks is reported beside their wall time, which a
// busy machine stretches.
import { it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { seedCard, seedDeck, seedDocument, type JsonCard } from "../e2e/decks/seed";
import { openDeckInPage, openSignedInPage } from "../e2e/decks/signed-in-page";

const CARD_COUNT = Number(process.env.KIVORA_BENCH_CARDS ?? 20_000);
const OPENS = Number(process.env.KIVORA_BENCH_REPEATS ?? 7);
const SEARCH = "process 12";

const TOPICS = ["renal", "cardiac", "hepatic", "neural", "pulmonary", "endocrine", "immune", "muscle"];

/** A varied card: every type, tags on half the cards, math on one in ten. */
function generatedCard(n: number): JsonCard {
  const topic = TOPICS[n % TOPICS.length]!;
  const tags = n % 2 ? [topic, `set-${n % 40}`] : [];
  const math = n % 10 === 0 ? String.raw` with \(k_{${n}} = \frac{${n}}{x^2}\)` : "";
  switch (n % 6) {
    case 0:
      return seedCard({ front: `Fact ${n} about ${topic} physiology${math}`, back: `Answer ${n}`, tags });
    case 1:
      return seedCard({ type: "cloze", text: `In ${topic} tissue, {{c1::process ${n}}} happens${math}`, front: `In ${topic} tissue, {{c1::process ${n}}} happens`, back: "", tags });
    case 2:
      return seedCard({ type: "mc", question: `Question ${n} on ${topic}?`, front: `Question ${n} on ${topic}?`, options: ["One", "Two", "Three", "Four"], correctAnswer: "B", back: "Two", tags });
    case 3:
      return seedCard({ type: "tf", statement: `Statement ${n} about ${topic} holds`, front: `Statement ${n} about ${topic} holds`, answer: true, back: "True", tags, due: "2024-01-01" });
    case 4:
      return seedCard({ type: "reverse", front: `Term ${n} (${topic})`, back: `Definition ${n}`, tags, reps: 3, correctCount: 2, stability: 4, fsrsDifficulty: 5 + (n % 5), due: "2099-01-01" });
    default:
      return seedCard({ type: "code", front: `function f${n}() { return "${topic}"; }`, back: `Returns ${topic}`, language: "JavaScript", tags });
  }
}

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  /** Thread (CPU) time, when the trace records it. */
  tdur?: number;
  pid: number;
  tid: number;
  args?: { name?: string; data?: { message?: string } };
}

interface TaskTime {
  /** Wall time of the main thread's tasks in the span. */
  total: number;
  /** CPU time of those tasks: what the work costs, whatever else the machine runs. */
  cpu: number;
  /** The longest single task (wall time). */
  longest: number;
}

/** Sums the renderer main thread's tasks between two console.timeStamp marks. */
function mainThreadMs(events: TraceEvent[], startMark: string, endMark: string): TaskTime {
  const mark = (message: string) => events.find((event) => event.name === "TimeStamp" && event.args?.data?.message === message);
  const start = mark(startMark);
  const end = mark(endMark);
  if (!start || !end) throw new Error(`trace lacks the marks ${startMark} and ${endMark}`);
  const mainThreads = new Set(
    events.filter((event) => event.ph === "M" && event.name === "thread_name" && event.args?.name === "CrRendererMain").map((event) => `${event.pid}:${event.tid}`),
  );
  const onMain = (event: TraceEvent) => mainThreads.has(`${event.pid}:${event.tid}`) && event.pid === start.pid;
  let total = 0;
  let cpu = 0;
  let longest = 0;
  for (const event of events) {
    if (event.ph !== "X" || event.name !== "RunTask" || !onMain(event)) continue;
    const from = Math.max(event.ts, start.ts);
    const to = Math.min(event.ts + (event.dur ?? 0), end.ts);
    if (to <= from) continue;
    total += to - from;
    // A task cut by a mark counts the share of its CPU time that falls inside.
    cpu += (event.tdur ?? event.dur ?? 0) * ((to - from) / Math.max(1, event.dur ?? 0));
    longest = Math.max(longest, to - from);
  }
  if (process.env.KIVORA_BENCH_BREAKDOWN) {
    const byName = new Map<string, number>();
    for (const event of events) {
      if (event.ph !== "X" || !onMain(event) || event.ts < start.ts || event.ts > end.ts) continue;
      byName.set(event.name, (byName.get(event.name) ?? 0) + (event.dur ?? 0) / 1000);
    }
    console.log([...byName].sort((a, b) => b[1] - a[1]).slice(0, 12).map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(", "));
  }
  return { total: total / 1000, cpu: cpu / 1000, longest: longest / 1000 };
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

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const fmt = (ms: number) => `${ms.toFixed(1)} ms`;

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

    const describe = (times: TaskTime[]) => {
      const cpu = times.map((t) => t.cpu);
      const wall = times.map((t) => t.total);
      return `CPU median ${fmt(median(cpu))} (max ${fmt(Math.max(...cpu))}); wall median ${fmt(median(wall))} (max ${fmt(Math.max(...wall))})`;
    };
    console.log(`deck screen open, ${CARD_COUNT} cards, ${OPENS} opens, main thread: ${describe(opens)}; longest task ${fmt(median(opens.map((o) => o.longest)))}`);
    console.log(`search keystroke, ${keystrokes.length} keys typing and deleting "${SEARCH}", main thread: ${describe(keystrokes)}`);
    console.log(`rows in the document with the full list shown: ${rows}`);
    console.log(`keystrokes in order, CPU ms: ${keystrokes.map((k) => k.cpu.toFixed(0)).join(" ")}`);
  } finally {
    await session.close();
  }
});
