// Starts `kivora --serve` on a temporary data folder and opens it in Chromium.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type Page } from "playwright-core";

const repo = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const buildDir = process.env.KIVORA_BUILD_DIR ?? join(repo, "build");
export const kivoraBinary = process.env.KIVORA_BIN ?? join(buildDir, "host/main/kivora");

export interface RunningKivora {
  url: string;
  dataDir: string;
  page: Page;
  /** Runs `kivora <args>` as a second instance on the same data folder and waits for it to exit. */
  secondInstance(...args: string[]): Promise<number | null>;
  stop(): Promise<void>;
}

function environment(dataDir: string): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = { ...process.env, KIVORA_DATA_DIR: dataDir, XDG_RUNTIME_DIR: dataDir };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  return env;
}

function waitForAddress(child: ChildProcess): Promise<string> {
  return new Promise((resolveAddress, reject) => {
    let output = "";
    const timer = setTimeout(() => reject(new Error(`kivora did not start:\n${output}`)), 30_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /https?:\/\/127\.0\.0\.1:\d+\/?/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolveAddress(match[0]);
      }
    };
    child.stdout?.on("data", onData);
    child.stderr?.on("data", (chunk: Buffer) => (output += chunk.toString()));
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`kivora exited with ${code}:\n${output}`));
    });
  });
}

/** Starts the app; `prepare` may fill the fresh data folder before the host reads it. */
export async function startKivora(prepare?: (dataDir: string) => Promise<void>): Promise<RunningKivora> {
  const dataDir = await mkdtemp(join(tmpdir(), "kivora-account-"));
  await prepare?.(dataDir);
  const env = environment(dataDir);
  const child = spawn(kivoraBinary, ["--serve"], { env, stdio: ["ignore", "pipe", "pipe"] });
  let browser: Browser | undefined;
  try {
    const url = await waitForAddress(child);
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
      ],
    });
    const page = await browser.newPage({ viewport: { width: 1200, height: 820 } });
    page.on("pageerror", (error) => console.error("[page]", error.message));
    await page.goto(url);
    const opened = browser;
    return {
      url,
      dataDir,
      page,
      secondInstance: (...args) =>
        new Promise((done, fail) => {
          const second = spawn(kivoraBinary, args, { env, stdio: "ignore" });
          second.once("error", fail);
          second.once("exit", (code) => done(code));
        }),
      stop: async () => {
        await opened.close().catch(() => undefined);
        child.kill("SIGTERM");
        await new Promise((done) => (child.exitCode !== null ? done(null) : child.once("exit", done)));
        await rm(dataDir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await browser?.close().catch(() => undefined);
    child.kill("SIGTERM");
    await rm(dataDir, { recursive: true, force: true });
    throw error;
  }
}
