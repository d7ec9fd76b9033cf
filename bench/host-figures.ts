// Host figures: write_data and read_data through each transport, timed inside the
// page as the interface calls them, against the atomic replace of the same bytes
// (temporary file, write, fsync, rename, folder fsync); the start-up time of the
// window; and the host's peak memory.
import { it } from "vitest";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { hostEnv, kivoraBinary, launchChromium, makeDataDir, startKivora } from "../e2e/harness/index";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession } from "../e2e/harness/desktop";

const buildDir = process.env.KIVORA_BUILD_DIR ?? join(import.meta.dirname, "..", "build");
const sizes = [1, 10, 50];
const repeats = Number(process.env.KIVORA_BENCH_REPEATS ?? 7);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A document of about `megabytes` shaped like a real one: cards whose text holds
// quotes, line breaks, markup and letters outside ASCII. Runs in the page too, so
// it uses nothing from outside its body.
function makeDocument(megabytes: number): string {
  const words = ["the", "mitochondria", "is", "\"powerhouse\"", "of", "cell", "Übersetzung", "naïve", "café",
    "x²", "→", "<b>bold</b>", "line\nbreak", "日本語", "tab\there", "back\\slash", "42"];
  let seed = 7;
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648), seed % n);
  const phrase = (n: number) => Array.from({ length: n }, () => words[next(words.length)]).join(" ");
  const cards = [];
  for (let size = 0, i = 0; size < megabytes * 1024 * 1024 - 200; i++) {
    const card = { id: `card-${i}`, type: "basic", front: phrase(6 + next(10)), back: phrase(10 + next(30)),
      due: "2025-01-01", interval: next(90), ratings: [4, 2, 5] };
    cards.push(card);
    size += JSON.stringify(card).length + 1;
  }
  return JSON.stringify({ decks: [{ id: "bench", name: "Bench ✓", cards }], settings: { theme: "dark" }, stats: {} });
}

// The interface's transport, as ui/platform/native.ts speaks it, for a page with
// `window.__KIVORA__.bridgeToken` (browser mode) or the window's message handler.
const pageInvoke = `async function invoke(command, args = {}) {
  const text = command === "write_data" ? args.data : undefined;
  const desktop = window.webkit?.messageHandlers?.kivora;
  if (desktop) {
    const reply = await desktop.postMessage(text === undefined ? { command, args: JSON.stringify(args) } : { command, text });
    if (typeof reply.text === "string") return reply.text;
    if (typeof reply.json === "string") return JSON.parse(reply.json);
    throw new Error(reply.error);
  }
  const response = await fetch("/ipc/" + command, {
    method: "POST",
    headers: {
      "Content-Type": text === undefined ? "application/json" : "text/plain;charset=UTF-8",
      "X-Kivora-Token": window.__KIVORA__.bridgeToken,
    },
    body: text ?? JSON.stringify(args),
  });
  if (!response.ok) throw new Error((await response.json()).error);
  return (response.headers.get("Content-Type") ?? "").startsWith("text/plain") ? response.text() : response.json();
}`;

// Runs in the page: median milliseconds of write_data and of read_data for each size.
const pageTimings = `async (sizes, repeats) => {
  ${pageInvoke}
  const makeDocument = ${makeDocument.toString()};
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const result = {};
  for (const mb of sizes) {
    const text = makeDocument(mb);
    const writes = [], reads = [];
    for (let i = 0; i < repeats; i++) {
      let start = performance.now();
      if ((await invoke("write_data", { data: text })) !== true) throw new Error("write_data failed");
      writes.push(performance.now() - start);
      start = performance.now();
      if ((await invoke("read_data")) !== text) throw new Error("read_data returned another text");
      reads.push(performance.now() - start);
    }
    result[mb] = { bytes: new TextEncoder().encode(text).length, write: median(writes), read: median(reads) };
  }
  return result;
}`;

type Timings = Record<number, { bytes: number; write: number; read: number }>;

// The host's own share in browser mode: the same calls made by curl with the body
// read from a file, timed by curl from connection to last byte, so that neither a
// page nor its HTTP stack is timed.
function hostShare(url: string, token: string): Timings {
  const result: Timings = {};
  const dir = makeDataDir("kivora-bench-curl-");
  const curl = (args: string[]) =>
    Number(execFileSync("curl", ["-s", "-o", "/dev/null", "-w", "%{time_total}", "-X", "POST", "-H", `X-Kivora-Token: ${token}`, ...args]).toString()) * 1000;
  for (const mb of sizes) {
    const file = join(dir, `bench-${mb}.json`);
    writeFileSync(file, makeDocument(mb));
    const writes: number[] = [];
    const reads: number[] = [];
    for (let i = 0; i < repeats; i++) {
      writes.push(curl(["-H", "Expect:", "-H", "Content-Type: text/plain;charset=UTF-8", "--data-binary", `@${file}`, `${url}ipc/write_data`]));
      reads.push(curl(["-H", "Accept-Encoding: gzip, deflate, br", `${url}ipc/read_data`]));
    }
    result[mb] = { bytes: readFileSync(file).length, write: median(writes), read: median(reads) };
  }
  rmSync(dir, { recursive: true, force: true });
  return result;
}

function atomicReplace(dir: string, bytes: number): number {
  const out = execFileSync(join(buildDir, "bench/kivora_bench_raw_write"), [dir, String(bytes), String(repeats)]);
  return Number(out.toString().trim());
}

function peakRssMiB(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)![1]) / 1024;
}

it("host figures", async () => {
  const rows: Record<string, unknown>[] = [];
  const figures: Record<string, unknown> = { rows };

  // Browser mode: the served page in Chromium calls the bridge as the interface does.
  const dataDir = makeDataDir("kivora-bench-");
  const server = await startKivora({ dataDir });
  const browser = await launchChromium();
  let browserMode: Timings;
  let token: string;
  try {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: "load" });
    token = await page.evaluate(() => (window as unknown as { __KIVORA__: { bridgeToken: string } }).__KIVORA__.bridgeToken);
    browserMode = await page.evaluate(`(${pageTimings})(${JSON.stringify(sizes)}, ${repeats})`);
  } finally {
    await browser.close();
  }
  for (const mb of sizes) console.log(`browser mode ${mb} MB: write ${browserMode[mb].write.toFixed(1)} ms, read ${browserMode[mb].read.toFixed(1)} ms`);
  const host = hostShare(server.url, token);
  for (const mb of sizes) console.log(`host share ${mb} MB: write ${host[mb].write.toFixed(1)} ms, read ${host[mb].read.toFixed(1)} ms`);
  figures.browserModePeakRssMiB = peakRssMiB(server.process.pid!);
  await server.stop();

  const floor: Record<number, number> = {};
  for (const mb of sizes) floor[mb] = atomicReplace(dataDir, browserMode[mb].bytes);

  // Desktop: the same calls through the window's message handler.
  let desktop: Timings | undefined;
  const startup: number[] = [];
  if (desktopTestsAvailable().ok) {
    const display = await startXvfb();
    const desktopDir = makeDataDir("kivora-bench-desktop-");
    const driver = await startWebDriver(hostEnv(desktopDir, { DISPLAY: display.name }));
    try {
      for (let run = 0; run < 7; run++) {
        const launched = Date.now();
        const session = await WebDriverSession.open(driver);
        // The first script runs before the document finishes parsing, so domInteractive bounds it from above.
        const firstScript = await session.execute<number>(
          `const nav = performance.getEntriesByType("navigation")[0]; return performance.timeOrigin + nav.domInteractive;`,
        );
        startup.push(firstScript - launched);
        if (run === 0) {
          await session.setScriptTimeout(900_000);
          desktop = await session.executeAsync<Timings>(
            `const [sizes, repeats, done] = arguments;
             (${pageTimings})(sizes, repeats).then(done, (error) => done({ error: String(error) }));`,
            [sizes, repeats],
          );
          if ("error" in desktop) throw new Error(String(desktop.error));
          for (const mb of sizes) console.log(`desktop ${mb} MB: write ${desktop[mb].write.toFixed(1)} ms, read ${desktop[mb].read.toFixed(1)} ms`);
          const pid = Number(
            execFileSync("sh", ["-c", `ps -eo pid,args | awk '$2 == "${kivoraBinary()}" && $3 == "--automation" {print $1}'`])
              .toString()
              .trim()
              .split("\n")[0],
          );
          if (pid) figures.desktopPeakRssMiB = peakRssMiB(pid);
        }
        await session.close();
      }
    } finally {
      await driver.stop();
      await display.stop();
      rmSync(desktopDir, { recursive: true, force: true });
    }
  }
  rmSync(dataDir, { recursive: true, force: true });

  for (const mb of sizes) {
    const ratio = (ms: number | undefined) => (ms === undefined ? "n/a" : (ms / floor[mb]).toFixed(2));
    rows.push({
      size: `${(browserMode[mb].bytes / 1024 / 1024).toFixed(1)} MB`,
      atomicReplaceMs: floor[mb].toFixed(1),
      browserWriteMs: browserMode[mb].write.toFixed(1),
      browserWriteRatio: ratio(browserMode[mb].write),
      browserReadMs: browserMode[mb].read.toFixed(1),
      hostShareWriteMs: host[mb].write.toFixed(1),
      hostShareWriteRatio: ratio(host[mb].write),
      hostShareReadMs: host[mb].read.toFixed(1),
      desktopWriteMs: desktop?.[mb].write.toFixed(1) ?? "n/a",
      desktopWriteRatio: ratio(desktop?.[mb].write),
      desktopReadMs: desktop?.[mb].read.toFixed(1) ?? "n/a",
    });
  }
  figures.startupToFirstScriptMs = startup.length ? { median: median(startup), runs: startup } : "n/a";
  console.table(rows);
  console.log(JSON.stringify(figures, null, 2));
  mkdirSync(buildDir, { recursive: true });
  writeFileSync(join(buildDir, "bench-host.json"), JSON.stringify(figures, null, 2));
});
