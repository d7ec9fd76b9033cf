// Start-up and memory of the window, read from the screen itself: launch to the
// sign-in screen (signed out) and to home (signed in, 5,000 and 50,000 cards),
// fully drawn, next to the floor (bench/webview-floor.c: the least WebKitGTK
// program that shows a page of the same colour) launched in turn with them.
// Then the proportional set size of each program and its WebKit processes, idle.
//
// The screen watcher (bench/screen-watch.c) launches the program itself, grabs
// the screen every 5 ms and judges frames by their pixels. The finished screen
// of each case is taken once beforehand, from a launch left to settle.
import { it } from "vitest";
import { spawn } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";
import { seedDeck, seedDocument } from "../e2e/decks/seed";
import { openApp, signUp } from "../e2e/harness/app";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession } from "../e2e/harness/desktop";
import { hostEnv, kivoraBinary, makeDataDir } from "../e2e/harness/index";
import { TEST_ACCOUNT } from "../e2e/harness/sign-up";
import { generatedCard } from "./generated-cards";

const buildDir = process.env.KIVORA_BUILD_DIR ?? join(import.meta.dirname, "..", "build");
const RUNS = Number(process.env.KIVORA_BENCH_REPEATS ?? 7);
const MEMORY_RUNS = 3;
/** How long a program is left idle on its finished screen before its memory is read. */
const IDLE_MS = 3000;
/** Longer than the host's wait before it returns freed memory to the system. */
const LONG_IDLE_MS = 13_000;
/** The overlay scroll indicator's strip at the window's right edge, which shows and fades on its own. */
const SCROLL_INDICATOR_PX = 16;
const floorBinary = join(buildDir, "bench/webview-floor");
const watchBinary = join(buildDir, "bench/screen-watch");
/** Other builds of the host (copies of earlier ones), comma-separated, launched in turn with this one. */
const baselineBinaries = (process.env.KIVORA_BENCH_BASELINE ?? "").split(",").filter(Boolean);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const fmt = (ms: number) => `${(ms / 1000).toFixed(2)} s`;

interface Watch {
  pid: number;
  ok: boolean;
  firstChangeMs: number;
  firstKind: "background" | "white" | "other" | "none";
  firstBackgroundMs: number;
  doneMs: number;
  firstWhiteMs: number;
  otherFrames: number;
  otherFromMs: number;
  otherUntilMs: number;
}

interface Launch {
  watch: Watch;
  /** Ends the program and waits for the watcher to exit. */
  stop(): Promise<void>;
}

/** Launches `program` under the watcher and resolves once the watcher has judged the screen. */
async function launch(env: NodeJS.ProcessEnv, watchArgs: string[], program: string[]): Promise<Launch> {
  const child = spawn(watchBinary, ["--ignore-right", String(SCROLL_INDICATOR_PX), ...watchArgs, "--", ...program], { env, stdio: ["pipe", "pipe", "pipe"] });
  let out = "";
  let err = "";
  child.stderr!.setEncoding("utf8").on("data", (chunk: string) => (err += chunk));
  const exited = new Promise<void>((done) => child.once("exit", () => done()));
  const watch = await new Promise<Watch>((resolve, reject) => {
    child.stdout!.setEncoding("utf8").on("data", (chunk: string) => {
      out += chunk;
      const line = out.split("\n").find((text) => text.startsWith("{"));
      if (line && out.includes("\n")) resolve(JSON.parse(line) as Watch);
    });
    child.once("exit", (code) => reject(new Error(`screen-watch ended (${code}) without a result:\n${err.slice(-3000)}`)));
  });
  if (!watch.ok) {
    child.stdin!.end();
    await exited;
    throw new Error(`the screen never matched (${JSON.stringify(watch)}):\n${err.slice(-3000)}`);
  }
  return {
    watch,
    stop: async () => {
      child.stdin!.end();
      await exited;
      // WebKit's processes outlive their parent by a moment.
      await new Promise((wait) => setTimeout(wait, 300));
    },
  };
}

/** Every process below `root`, with its name. */
function descendants(root: number): { pid: number; name: string }[] {
  const children = new Map<number, { pid: number; name: string }[]>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      children.set(ppid, [...(children.get(ppid) ?? []), { pid: Number(entry), name }]);
    } catch {
      /* ended meanwhile */
    }
  }
  const found: { pid: number; name: string }[] = [];
  const visit = (pid: number) => {
    for (const child of children.get(pid) ?? []) {
      found.push(child);
      visit(child.pid);
    }
  };
  visit(root);
  return found;
}

function pssMiB(pid: number): number {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"));
    return match ? Number(match[1]) / 1024 : 0;
  } catch {
    return 0;
  }
}

/** PSS of the program and of its WebKit processes by kind, in MiB. */
function memoryOf(pid: number): Record<string, number> {
  const figures: Record<string, number> = { host: pssMiB(pid), web: 0, network: 0, other: 0 };
  for (const child of descendants(pid)) {
    const kind = child.name.startsWith("WebKitWebProces") ? "web" : child.name.startsWith("WebKitNetworkPr") ? "network" : "other";
    figures[kind]! += pssMiB(child.pid);
  }
  figures.total = figures.host! + figures.web! + figures.network! + figures.other!;
  return figures;
}

function benchDocument(cards: number) {
  const decks = [];
  const perDeck = Math.ceil(cards / 5);
  for (let d = 0; d < 5; d++) {
    const count = Math.min(perDeck, cards - d * perDeck);
    decks.push(seedDeck(`Deck ${d + 1}`, Array.from({ length: count }, (_, n) => generatedCard(d * perDeck + n))));
  }
  return seedDocument(decks);
}

/** A data folder whose window opens signed in on a document of `cards` cards. */
async function signedInFolder(cards: number): Promise<string> {
  const dataDir = makeDataDir(`kivora-bench-startup-${cards}-`);
  const app = await openApp("window", { dataDir, data: benchDocument(cards) });
  try {
    await signUp(app, { ...TEST_ACCOUNT, email: `startup-${cards}@example.test` });
  } finally {
    await app.close();
  }
  return dataDir;
}

// Runs in the page once the boot has shown its screen: the steps of the start in
// milliseconds since the page's time origin, from its performance timeline.
const PAGE_PHASES = `
  const done = arguments[arguments.length - 1];
  const poll = () => {
    if (!performance.getEntriesByName("boot:screen").length) return setTimeout(poll, 20);
    requestAnimationFrame(() => setTimeout(() => {
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
      const nav = performance.getEntriesByType("navigation")[0];
      done({
        timeOrigin: performance.timeOrigin,
        documentReceived: nav.responseEnd,
        scriptRuns: at("boot:start"),
        domContentLoaded: nav.domContentLoadedEventEnd,
        sessionKnown: at("boot:session"),
        dataLoaded: at("boot:data"),
        screenChosen: at("boot:screen"),
        framePainted: performance.now(),
      });
    }, 0));
  };
  poll();
`;

/** Where the time goes, step by step, read from the page of a window started through WebDriver. */
async function pagePhases(display: string, dataDir: string, runs: number): Promise<Record<string, string>> {
  const driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display }));
  const samples: Record<string, number>[] = [];
  try {
    for (let run = 0; run < runs; run++) {
      const launched = Date.now();
      const session = await WebDriverSession.open(driver);
      await session.setScriptTimeout(120_000);
      const page = await session.executeAsync<Record<string, number>>(PAGE_PHASES);
      const sinceLaunch: Record<string, number> = { pageStarts: page.timeOrigin! - launched };
      for (const [key, value] of Object.entries(page)) if (key !== "timeOrigin") sinceLaunch[key] = page.timeOrigin! + value - launched;
      samples.push(sinceLaunch);
      await session.close();
      await new Promise((wait) => setTimeout(wait, 500));
    }
  } finally {
    await driver.stop();
  }
  const result: Record<string, string> = {};
  for (const key of Object.keys(samples[0]!)) result[key] = fmt(median(samples.map((s) => s[key]!)));
  return result;
}

interface Case {
  name: string;
  program: string[];
  env: NodeJS.ProcessEnv;
  /** Watcher arguments that end the watch at this case's finished screen. */
  finish: string[];
  dataDir?: string;
}

it("start-up and memory", async () => {
  const available = desktopTestsAvailable();
  if (!available.ok) {
    console.log(`start-up figures skipped: ${available.reason}`);
    return;
  }
  const work = makeDataDir("kivora-bench-startup-");
  const folders = { signedOut: makeDataDir("kivora-bench-startup-out-"), five: await signedInFolder(5000), fifty: await signedInFolder(50_000) };
  const display = await startXvfb();
  try {
    const env = (dataDir?: string) => {
      if (dataDir) return hostEnv(dataDir, { DISPLAY: display.name });
      const plain: NodeJS.ProcessEnv = { ...process.env, DISPLAY: display.name };
      delete plain.WAYLAND_DISPLAY;
      return plain;
    };
    const floor: Case = { name: "floor: first paint", program: [floorBinary], env: env(), finish: ["--until", "background"] };
    // This build as it starts on this machine, and forced to composite with OpenGL
    // (the way it starts where a GPU is present), next to any earlier builds.
    const builds: { label: string; binary: string; extra?: Record<string, string> }[] = [
      { label: "Kivora", binary: kivoraBinary() },
      { label: "Kivora, compositing on", binary: kivoraBinary(), extra: { KIVORA_COMPOSITING: "on" } },
    ];
    for (const binary of baselineBinaries) builds.push({ label: basename(binary), binary });
    const cases: Case[] = [];
    for (const [what, dataDir] of [
      ["sign-in screen (signed out)", folders.signedOut],
      ["home, 5,000 cards", folders.five],
      ["home, 50,000 cards", folders.fifty],
    ] as const) {
      for (const build of builds)
        cases.push({ name: `${build.label}: ${what}`, program: [build.binary], env: { ...env(dataDir), ...build.extra }, finish: [], dataDir });
    }

    if (process.env.KIVORA_BENCH_PHASES_ONLY) {
      for (const one of cases) console.log(one.name, await pagePhases(display.name, one.dataDir!, 3));
      return;
    }

    // The finished screen of each case, from a launch left to settle; it also
    // warms the data folder (services database, web view storage) and the file cache.
    const dumps = join(buildDir, "bench-startup-frames");
    rmSync(dumps, { recursive: true, force: true });
    for (const [index, one] of cases.entries()) {
      const reference = join(work, `reference-${index}.raw`);
      const dump = join(dumps, `case-${index}`);
      mkdirSync(dump, { recursive: true });
      const run = await launch(one.env, ["--save", reference, "--settle", "3000", "--dump", dump], one.program);
      console.log(`${one.name}: finished screen settles at ${fmt(run.watch.doneMs)}`);
      await run.stop();
      one.finish = ["--reference", reference];
    }
    await (await launch(floor.env, floor.finish, floor.program)).stop();

    // Alternating launches: the floor before each Kivora case, round after round.
    const times = new Map<Case, Watch[]>([[floor, []], ...cases.map((one) => [one, []] as [Case, Watch[]])]);
    for (let round = 0; round < RUNS; round++) {
      for (const one of cases) {
        for (const next of [floor, one]) {
          const run = await launch(next.env, next.finish, next.program);
          times.get(next)!.push(run.watch);
          await run.stop();
        }
      }
    }

    const floorMs = median(times.get(floor)!.map((w) => w.doneMs));
    const rows = [floor, ...cases].map((one) => {
      const watches = times.get(one)!;
      const done = median(watches.map((w) => w.doneMs));
      const firstKinds = [...new Set(watches.map((w) => w.firstKind))].join("/");
      return {
        case: one.name,
        medianS: (done / 1000).toFixed(2),
        vsFloor: (done / floorMs).toFixed(2),
        minS: (Math.min(...watches.map((w) => w.doneMs)) / 1000).toFixed(2),
        maxS: (Math.max(...watches.map((w) => w.doneMs)) / 1000).toFixed(2),
        windowMapsS: (median(watches.map((w) => w.firstChangeMs)) / 1000).toFixed(2),
        firstFrame: firstKinds,
        firstBackgroundS: (median(watches.map((w) => w.firstBackgroundMs)) / 1000).toFixed(2),
        whiteFrames: watches.filter((w) => w.firstWhiteMs >= 0 && w.firstWhiteMs < w.doneMs).length,
        inBetweenFrames: median(watches.map((w) => w.otherFrames)),
      };
    });
    console.log(`start-up, median of ${RUNS} (launch to the finished screen on screen, read from the pixels):`);
    console.table(rows);

    // Memory: each program idle on its finished screen.
    // The 50,000-card home is read after the host has been quiet long enough to
    // give back what reading the document took.
    const memoryCases = [floor, ...cases].map((one) => ({ one, idleMs: one.name.includes("50,000") ? LONG_IDLE_MS : IDLE_MS }));
    const memory = [];
    for (const { one, idleMs } of memoryCases) {
      const samples: Record<string, number>[] = [];
      for (let run = 0; run < MEMORY_RUNS; run++) {
        const launched = await launch(one.env, one.finish, one.program);
        await new Promise((wait) => setTimeout(wait, idleMs));
        samples.push(memoryOf(launched.watch.pid));
        await launched.stop();
      }
      const pick = (key: string) => median(samples.map((s) => s[key]!)).toFixed(0);
      memory.push({ case: one.name, idleS: idleMs / 1000, totalMiB: pick("total"), hostMiB: pick("host"), webMiB: pick("web"), networkMiB: pick("network"), otherMiB: pick("other") });
    }
    console.log(`memory: proportional set size, idle on the finished screen, median of ${MEMORY_RUNS}:`);
    console.table(memory);
    const figures = { rows, memory, floorMs, load: readFileSync("/proc/loadavg", "utf8").trim() };
    console.log(`load average at the end: ${figures.load}`);

    // Where the time goes: the page's own timeline, launched through WebDriver (which
    // adds its own start), so only the steps' order and spacing are meant to be read.
    const phases: Record<string, Record<string, string>> = {};
    for (const one of cases.filter((c) => c.name.startsWith("Kivora: "))) phases[one.name] = await pagePhases(display.name, one.dataDir!, 3);
    console.log("where the time goes: seconds since launch through WebDriver, median of 3:");
    console.table(phases);
    writeFileSync(join(buildDir, "bench-startup.json"), JSON.stringify({ ...figures, phases }, null, 2));
  } finally {
    await display.stop();
    for (const dir of [work, ...Object.values(folders)]) rmSync(dir, { recursive: true, force: true });
  }
});
