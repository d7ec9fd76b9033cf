// Host figures: write_data through each transport against a raw write+fsync of
// the same bytes, start-up time of the window, and the host's peak memory.
import { it } from "vitest";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { bridgeClient, hostEnv, kivoraBinary, makeDataDir, startKivora } from "../e2e/harness/index";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession } from "../e2e/harness/desktop";

const buildDir = process.env.KIVORA_BUILD_DIR ?? join(import.meta.dirname, "..", "build");
const sizes = [1, 10, 50];
const repeats = Number(process.env.KIVORA_BENCH_REPEATS ?? 7);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const documentOf = (megabytes: number) => {
  const bytes = megabytes * 1024 * 1024;
  const head = '{"decks":[],"pad":"';
  return head + "x".repeat(bytes - head.length - 2) + '"}';
};

function rawWrite(dir: string, bytes: number): number {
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

  // Browser mode: POST /ipc/write_data from this process.
  const dataDir = makeDataDir("kivora-bench-");
  const server = await startKivora({ dataDir });
  const invoke = await bridgeClient(server);
  const token = /"bridgeToken":"([0-9a-f]+)"/.exec(await (await fetch(server.url)).text())![1];
  const http: Record<number, number> = {};
  // The same request with its body encoded beforehand: the host's share and the
  // transfer, without this client's JSON encoding.
  const preEncoded: Record<number, number> = {};
  for (const mb of sizes) {
    const text = documentOf(mb);
    const times: number[] = [];
    for (let i = 0; i < repeats; i++) {
      const start = performance.now();
      await invoke("write_data", { data: text });
      times.push(performance.now() - start);
    }
    http[mb] = median(times);
    const body = Buffer.from(JSON.stringify({ data: text }));
    const encodedTimes: number[] = [];
    for (let i = 0; i < repeats; i++) {
      const start = performance.now();
      const response = await fetch(`${server.url}ipc/write_data`, {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Kivora-Token": token },
        body,
      });
      if ((await response.json()) !== true) throw new Error("write_data failed");
      encodedTimes.push(performance.now() - start);
    }
    preEncoded[mb] = median(encodedTimes);
    console.log(`browser-mode write_data ${mb} MB: ${http[mb].toFixed(1)} ms (body encoded beforehand: ${preEncoded[mb].toFixed(1)} ms)`);
  }
  figures.browserModePeakRssMiB = peakRssMiB(server.process.pid!);
  await server.stop();

  const raw: Record<number, number> = {};
  for (const mb of sizes) raw[mb] = rawWrite(dataDir, mb * 1024 * 1024);

  // Desktop: postMessage to the window's handler, timed inside the page.
  const desktop: Record<number, number> = {};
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
          await session.setScriptTimeout(600_000);
          for (const mb of sizes) {
            desktop[mb] = await session.executeAsync<number>(
              `const [mb, repeats, done] = arguments;
               const head = '{"decks":[],"pad":"';
               const text = head + "x".repeat(mb * 1024 * 1024 - head.length - 2) + '"}';
               const message = JSON.stringify({ command: "write_data", args: { data: text } });
               const times = [];
               (async () => {
                 for (let i = 0; i < repeats; i++) {
                   const start = performance.now();
                   await window.webkit.messageHandlers.kivora.postMessage(message);
                   times.push(performance.now() - start);
                 }
                 times.sort((a, b) => a - b);
                 done(times[Math.floor(times.length / 2)]);
               })();`,
              [mb, repeats],
            );
            console.log(`desktop write_data ${mb} MB: ${desktop[mb].toFixed(1)} ms`);
          }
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
    rows.push({
      size: `${mb} MB`,
      rawMs: raw[mb].toFixed(1),
      browserModeMs: http[mb].toFixed(1),
      browserRatio: (http[mb] / raw[mb]).toFixed(2),
      browserPreEncodedMs: preEncoded[mb].toFixed(1),
      browserPreEncodedRatio: (preEncoded[mb] / raw[mb]).toFixed(2),
      desktopMs: desktop[mb]?.toFixed(1) ?? "n/a",
      desktopRatio: desktop[mb] ? (desktop[mb] / raw[mb]).toFixed(2) : "n/a",
    });
  }
  figures.startupToFirstScriptMs = startup.length ? { median: median(startup), runs: startup } : "n/a";
  console.table(rows);
  console.log(JSON.stringify(figures, null, 2));
  mkdirSync(buildDir, { recursive: true });
  writeFileSync(join(buildDir, "bench-host.json"), JSON.stringify(figures, null, 2));
});
