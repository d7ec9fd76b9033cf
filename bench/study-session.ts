// Study session figures with a 50,000-card document in five decks: the
// interface-thread time from a grade key ("3" on a flipped card, classic mode,
// reduced motion, no auto-advance) until the next card is painted, and the
// memory of the whole application in the window with that session open.
//
// In Chromium the time is read from a trace: the renderer main thread's tasks
// from the key press to the end of the frame that paints the next card. The
// window has no trace, so the page times the path itself: the key press's
// dispatch, the answer 100 ms later with the render of the next card, and the
// frame that paints it, each up to the next task the page posts (an upper
// bound, on a clock that ticks in whole milliseconds in the window). The same
// page timing runs in Chromium too, to show how closely it follows the trace.
// The save of the document is expected after the paint and is reported apart.
import { it } from "vitest";
import { readdirSync, readFileSync } from "node:fs";
import type { Browser, Page } from "playwright-core";
import { seedCard, seedDeck, seedDocument, type JsonCard } from "../e2e/decks/seed";
import { openSignedInPage } from "../e2e/decks/signed-in-page";
import { openApp, signUp, type App } from "../e2e/harness/app";
import { desktopTestsAvailable } from "../e2e/harness/desktop";
import { kivoraBinary } from "../e2e/harness/index";
import { generatedCard } from "./generated-cards";
import { describeTimes, fmt, mainThreadTime, median, onRendererMain, traceMark, type TaskTime, type TraceEvent } from "./trace";

const CARD_COUNT = Number(process.env.KIVORA_BENCH_CARDS ?? 50_000);
const GRADES = Number(process.env.KIVORA_BENCH_GRADES ?? 20);
const DECK_COUNT = 5;
const STUDIED = "Study Deck";
/** Long enough for the last answer's save to be written before the next grade. */
const SETTLE_MS = Number(process.env.KIVORA_BENCH_SETTLE_MS ?? 1500);
/** How long after the paint the save is watched for. */
const AFTER_MS = 1000;

/** A review card due long ago, of a type that opens in a flip view in classic mode. */
function dueCard(n: number): JsonCard {
  const review = {
    reps: 4, correctCount: 3, ratings: [4, 4, 2, 4], stability: 12 + (n % 9), fsrsDifficulty: 4 + (n % 5), interval: 12,
    due: "2024-06-01", lastReview: "2024-05-20", introducedOn: "2024-04-01", tags: n % 2 ? ["review", `set-${n % 30}`] : [],
  };
  switch (n % 4) {
    case 0:
      return seedCard({ ...review, front: `Due fact ${n}: the loop of Henle`, back: `Answer ${n}: concentrates urine` });
    case 1:
      return seedCard({ ...review, type: "reverse", front: `Begriff ${n}`, back: `Term ${n}` });
    case 2:
      return seedCard({ ...review, type: "cloze", text: `Card ${n}: {{c1::insulin}} lowers blood glucose`, front: `Card ${n}: {{c1::insulin}} lowers blood glucose`, back: "" });
    default:
      return seedCard({ ...review, type: "code", front: `const f${n} = (x) => x * ${n};`, back: `Multiplies by ${n}`, language: "JavaScript" });
  }
}

function benchDocument() {
  const perDeck = Math.floor(CARD_COUNT / DECK_COUNT);
  const decks = [seedDeck(STUDIED, Array.from({ length: perDeck }, (_, n) => dueCard(n)))];
  for (let d = 1; d < DECK_COUNT; d++) {
    decks.push(seedDeck(`Deck ${d}`, Array.from({ length: perDeck }, (_, n) => generatedCard(d * perDeck + n))));
  }
  return { ...seedDocument(decks), settings: { hasCompletedOnboarding: true, reduceMotion: true, autoAdvance: false, soundEffects: false } };
}

// The page's side of the timing. It wraps setTimeout, to time the answer that a
// grade key schedules, and JSON.stringify, to see when the document's save
// starts. `arm` watches for the key press, the header's change to the next card
// and the frame after it; a message posted from that frame arrives after its
// rendering, unless the save comes first, which itself waits for the rendering.
const PROBE = `
  if (window.__studyBench) return;
  const bench = (window.__studyBench = { saves: [], sends: [], timers: [], run: null });
  // The synchronous part of handing a large document to the host, by either transport.
  const timeSend = (send) => function (...args) {
    const startedAt = performance.now();
    const result = send.apply(this, args);
    const large = args.some((arg) => (typeof arg?.body === "string" && arg.body.length > 1000000) || (typeof arg?.text === "string" && arg.text.length > 1000000));
    if (large) bench.sends.push(performance.now() - startedAt);
    return result;
  };
  window.fetch = timeSend(window.fetch);
  const handler = window.webkit?.messageHandlers?.kivora;
  if (handler) handler.postMessage = timeSend(handler.postMessage);
  const stringify = JSON.stringify;
  JSON.stringify = function (...args) {
    const startedAt = performance.now();
    const text = stringify.apply(this, args);
    if (typeof text === "string" && text.length > 1000000) bench.saves.push([startedAt, performance.now()]);
    return text;
  };
  const setTimer = window.setTimeout;
  window.setTimeout = function (handler, ms, ...rest) {
    if (typeof handler !== "function") return setTimer.call(this, handler, ms, ...rest);
    const timed = function (...args) {
      const startedAt = performance.now();
      try {
        return handler.apply(this, args);
      } finally {
        bench.timers.push([ms ?? 0, startedAt, performance.now()]);
      }
    };
    return setTimer.call(this, timed, ms, ...rest);
  };
  bench.arm = (key) => {
    const run = (bench.run = { keyDown: null, keyDone: null, changedAt: null, renderedAt: null, frameAt: null, afterFrameAt: null });
    const after = (done) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = done;
      channel.port2.postMessage(0);
    };
    bench.saves.length = 0;
    bench.sends.length = 0;
    bench.timers.length = 0;
    const first = (event) => {
      if (event.key === key && run.keyDown === null) run.keyDown = performance.now();
    };
    const last = (event) => {
      if (event.key === key && run.keyDone === null) run.keyDone = performance.now();
    };
    window.addEventListener("keydown", first, true);
    window.addEventListener("keydown", last);
    const count = document.querySelector(".study-progress-count");
    const before = count.textContent;
    const watch = new MutationObserver(() => {
      if (run.changedAt !== null || count.textContent === before) return;
      run.changedAt = performance.now();
      after(() => (run.renderedAt = performance.now()));
      requestAnimationFrame(() => {
        run.frameAt = performance.now();
        after(() => (run.afterFrameAt = performance.now()));
      });
    });
    watch.observe(count, { characterData: true, childList: true, subtree: true });
    run.stop = () => {
      watch.disconnect();
      window.removeEventListener("keydown", first, true);
      window.removeEventListener("keydown", last);
    };
  };
`;

/** How long a grade key waits before it answers (the pressed button shows meanwhile). */
const KEY_DELAY_MS = 100;

interface PageRun {
  keyDown: number | null;
  keyDone: number | null;
  changedAt: number | null;
  renderedAt: number | null;
  frameAt: number | null;
  afterFrameAt: number | null;
  /** Start and end of each serialisation of the whole document. */
  saves: [number, number][];
  /** How long each hand-over of the document to the host held the thread. */
  sends: number[];
  timers: [number, number, number][];
}

interface PageTiming {
  /** The key press's dispatch, the answer with the render of the next card, and the frame that paints it. */
  total: number;
  /** The key press's dispatch: the grade button shown pressed. */
  key: number;
  /** The answer task: the model and the store. */
  answer: number;
  /** From the answer task's end until the render's task is over: the render and commit of the next card. */
  render: number;
  /** Waiting for the frame, not counted. */
  wait: number;
  /** The frame: its callbacks, style, layout and paint. */
  frame: number;
  /** Whether the save started only after the frame that shows the next card. */
  saveAfterPaint: boolean;
  /** How long the save's serialisation took, when it ran within the grade's watch. */
  serialise: number | null;
  /** How long handing the document to the host held the thread, likewise. */
  send: number | null;
}

/**
 * The page's own timing of a grade. The page cannot see a task start, only the
 * ends of those it posts behind: the render is timed from the answer's end to
 * a message posted during its commit, and the frame from its callbacks to a
 * message posted from them (or to the save, which waits for the frame). Each
 * part may thus hold a hop between tasks: an upper bound of the work.
 */
function pageTiming(run: PageRun): PageTiming {
  const { keyDown, keyDone, changedAt, renderedAt, frameAt, afterFrameAt } = run;
  if (keyDown === null || keyDone === null || changedAt === null || renderedAt === null || frameAt === null || afterFrameAt === null) {
    throw new Error(`the page missed a step of the grade: ${JSON.stringify(run)}`);
  }
  const answer = run.timers.filter(([ms, startedAt]) => ms === KEY_DELAY_MS && startedAt >= keyDone && startedAt <= changedAt).pop();
  if (!answer) throw new Error(`the page saw no answer task: ${JSON.stringify(run)}`);
  const [, answerStart, answerEnd] = answer;
  const save = run.saves.map(([startedAt]) => startedAt).find((startedAt) => startedAt >= keyDown);
  const frameEnd = save !== undefined && save >= frameAt ? Math.min(save, afterFrameAt) : afterFrameAt;
  // A frame that came before the render's task was over leaves no wait.
  const renderEnd = Math.min(renderedAt, frameAt);
  const parts = { answer: answerEnd - answerStart, render: renderEnd - answerEnd, wait: frameAt - renderEnd, frame: frameEnd - frameAt };
  const serialised = run.saves.find(([startedAt]) => startedAt >= keyDown);
  return {
    ...parts,
    key: keyDone - keyDown,
    total: keyDone - keyDown + parts.answer + parts.render + parts.frame,
    saveAfterPaint: save === undefined || save >= frameAt,
    serialise: serialised ? serialised[1] - serialised[0] : null,
    send: run.sends[0] ?? null,
  };
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** What the grades need of a driver: keys and a script in the page. */
interface Driver {
  press(key: string): Promise<void>;
  evaluate<T>(body: string): Promise<T>;
}

const positionScript = `return document.querySelector(".study-progress-count")?.textContent ?? null;`;

async function waitFor(driver: Driver, body: string, what: string, timeoutMs = 30_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!(await driver.evaluate<boolean>(body))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

/** Turns the card on screen and waits, so that the grade that follows starts from a quiet page. */
async function flipAndSettle(driver: Driver): Promise<string> {
  await driver.press("Space");
  await waitFor(driver, `return document.querySelector(".grade-buttons") !== null;`, "the grade buttons");
  await sleep(SETTLE_MS);
  return (await driver.evaluate<string | null>(positionScript)) ?? "";
}

/** After a grade key: waits, without touching the page until the answer and its frame are surely done, for the next card. */
async function waitForNextCard(driver: Driver, before: string): Promise<void> {
  await sleep(KEY_DELAY_MS + 300);
  const changed = `const now = document.querySelector(".study-progress-count")?.textContent; return now !== undefined && now !== ${JSON.stringify(before)};`;
  await waitFor(driver, changed, "the next card");
}

/** Grades timed by the page itself. */
async function pageTimedGrades(driver: Driver, count: number): Promise<PageTiming[]> {
  await driver.evaluate(PROBE);
  const timings: PageTiming[] = [];
  for (let grade = 0; grade < count; grade++) {
    const before = await flipAndSettle(driver);
    await driver.evaluate(`window.__studyBench.arm("3");`);
    await driver.press("3");
    await waitForNextCard(driver, before);
    await sleep(AFTER_MS);
    const run = await driver.evaluate<PageRun>(
      `const b = window.__studyBench; b.run.stop(); const { stop, ...run } = b.run; return { ...run, saves: b.saves, sends: b.sends, timers: b.timers };`,
    );
    timings.push(pageTiming(run));
  }
  return timings;
}

/** Median and maximum of the page's timings, with its parts. */
function describePageTimings(timings: readonly PageTiming[]): string {
  const of = (pick: (t: PageTiming) => number) => timings.map(pick);
  const late = timings.filter((t) => !t.saveAfterPaint).length;
  const part = (name: string, pick: (t: PageTiming) => number) => `${name} ${fmt(median(of(pick)))}`;
  const parts = [part("key", (t) => t.key), part("answer", (t) => t.answer), part("render", (t) => t.render), part("frame", (t) => t.frame), part("waiting for the frame (not counted)", (t) => t.wait)];
  const serialising = timings.flatMap((t) => (t.serialise === null ? [] : [t.serialise]));
  const sending = timings.flatMap((t) => (t.send === null ? [] : [t.send]));
  const serialise =
    (serialising.length ? `; the save after the paint: serialisation ${summary(serialising)}` : "") +
    (sending.length ? `, hand-over to the host ${summary(sending)}` : "");
  return `${summary(of((t) => t.total))}; medians of the parts: ${parts.join(", ")}; saves started before the paint: ${late} of ${timings.length}${serialise}`;
}

const summary = (values: number[]) => `median ${fmt(median(values))}, max ${fmt(Math.max(...values))}`;

/** Grades in a trace: main-thread time to the frame that paints the next card, and the work after it. */
async function tracedGrades(browser: Browser, page: Page, driver: Driver, count: number) {
  const toPaint: TaskTime[] = [];
  const afterPaint: TaskTime[] = [];
  for (let grade = 0; grade < count; grade++) {
    const before = await flipAndSettle(driver);
    await browser.startTracing(page, { categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel"] });
    await page.evaluate(`(() => {
      const count = document.querySelector(".study-progress-count");
      const before = count.textContent;
      const watch = new MutationObserver(() => {
        if (count.textContent === before) return;
        watch.disconnect();
        console.timeStamp("bench-changed");
      });
      watch.observe(count, { characterData: true, childList: true, subtree: true });
      console.timeStamp("bench-start");
    })()`);
    await page.keyboard.press("3");
    await waitForNextCard(driver, before);
    await sleep(AFTER_MS);
    const events = (JSON.parse((await browser.stopTracing()).toString()) as { traceEvents: TraceEvent[] }).traceEvents;
    const start = traceMark(events, "bench-start");
    const changed = traceMark(events, "bench-changed");
    if (!start || !changed) throw new Error("the trace lacks its marks");
    // The next card is painted by the first frame on the main thread after the change.
    const onMain = onRendererMain(events, start.pid);
    const paint = events
      .filter((event) => event.ph === "X" && event.name === "Paint" && event.ts >= changed.ts && onMain(event))
      .sort((a, b) => a.ts - b.ts)[0];
    if (!paint) throw new Error("no frame was painted after the change");
    const frame = events.find((event) => event.ph === "X" && event.name === "RunTask" && onMain(event) && event.ts <= paint.ts && event.ts + (event.dur ?? 0) >= paint.ts);
    const paintedAt = frame ? frame.ts + (frame.dur ?? 0) : paint.ts + (paint.dur ?? 0);
    toPaint.push(mainThreadTime(events, start.pid, start.ts, paintedAt));
    afterPaint.push(mainThreadTime(events, start.pid, paintedAt, paintedAt + AFTER_MS * 1000));
  }
  return { toPaint, afterPaint };
}

/** The host process whose data folder is `dataDir`, and every process it started, with their PSS in MiB. */
function applicationPss(dataDir: string): { name: string; pid: number; pssMiB: number }[] {
  const processes = readdirSync("/proc").filter((entry) => /^\d+$/.test(entry)).map(Number);
  const parentOf = new Map<number, number>();
  const nameOf = new Map<number, string>();
  for (const pid of processes) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      nameOf.set(pid, stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")));
      parentOf.set(pid, Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      /* ended meanwhile */
    }
  }
  const host = processes.find((pid) => {
    try {
      return (
        readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0] === kivoraBinary() &&
        readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").includes(`KIVORA_DATA_DIR=${dataDir}`)
      );
    } catch {
      return false;
    }
  });
  if (host === undefined) throw new Error("the window's host process was not found");
  const family = [host];
  for (let i = 0; i < family.length; i++) for (const [pid, parent] of parentOf) if (parent === family[i] && !family.includes(pid)) family.push(pid);
  return family.map((pid) => {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return { name: nameOf.get(pid) ?? "?", pid, pssMiB: Number(/^Pss:\s+(\d+) kB/m.exec(rollup)![1]) / 1024 };
  });
}

/** Starts a session on the studied deck through the palette's "Study" entry. */
async function startStudying(driver: Driver & { type(text: string): Promise<void> }): Promise<void> {
  await driver.press("Control+k");
  await waitFor(driver, `return [...document.querySelectorAll(".palette-entry")].some((e) => e.textContent.includes("Study ${STUDIED}"));`, "the palette");
  await driver.type(`study ${STUDIED.toLowerCase()}`);
  await driver.press("Enter");
  await waitFor(driver, `return document.querySelector(".study-card-view") !== null;`, "the study screen");
}

it(`study session with ${CARD_COUNT} cards`, async () => {
  const data = benchDocument();
  const bytes = JSON.stringify(data).length;
  console.log(`document: ${CARD_COUNT} cards in ${DECK_COUNT} decks, ${(bytes / 1024 / 1024).toFixed(1)} MB; ${GRADES} grades each`);

  const session = await openSignedInPage({ data });
  const { page, browser } = session;
  try {
    const driver = {
      press: (key: string) => page.keyboard.press(key),
      type: (text: string) => page.keyboard.type(text),
      evaluate: <T>(body: string) => page.evaluate(`(() => {${body}})()`) as Promise<T>,
    };
    await startStudying(driver);
    // Warm the code paths once.
    await flipAndSettle(driver);
    await page.keyboard.press("3");
    await sleep(500);

    const { toPaint, afterPaint } = await tracedGrades(browser, page, driver, GRADES);
    console.log(`Chromium, grade to next card painted, main thread: ${describeTimes(toPaint)}`);
    console.log(`Chromium, the second after the paint (the save), main thread: ${describeTimes(afterPaint)}; longest task median ${fmt(median(afterPaint.map((t) => t.longest)))}`);
    console.log(`Chromium, timed by the page: ${describePageTimings(await pageTimedGrades(driver, Math.min(GRADES, 10)))}`);
    console.log(`Chromium, position after the grades: ${await driver.evaluate<string>(positionScript)}`);
  } finally {
    await session.close();
  }

  if (process.env.KIVORA_BENCH_WINDOW === "0" || !desktopTestsAvailable().ok) {
    console.log("window: skipped (KIVORA_BENCH_WINDOW=0, or no Xvfb or WebKitWebDriver)");
    return;
  }
  let app: App | undefined;
  try {
    app = await openApp("window", { data });
    await app.waitForScreen("screen-auth");
    await signUp(app, { name: "Ada", email: `bench-${Date.now()}@example.test`, password: "study-bench-secret-4" });
    const opened = app;
    const driver = { press: (key: string) => opened.press(key), type: (text: string) => opened.type(text), evaluate: <T>(body: string) => opened.evaluate<T>(body) };
    await startStudying(driver);
    await flipAndSettle(driver);
    await opened.press("3");
    await sleep(500);
    console.log(`window, grade to next card painted, timed by the page: ${describePageTimings(await pageTimedGrades(driver, GRADES))}`);
    await sleep(SETTLE_MS);
    const pss = applicationPss(opened.dataDir);
    const total = pss.reduce((sum, each) => sum + each.pssMiB, 0);
    console.log(`window with the session open: ${total.toFixed(0)} MiB PSS (${pss.map((p) => `${p.name} ${p.pssMiB.toFixed(0)}`).join(", ")})`);
  } finally {
    await app?.close();
  }
});
