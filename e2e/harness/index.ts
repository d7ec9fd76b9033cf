// Shared end-to-end harness: starts the real `kivora --serve` with a fresh data
// folder and drives Debian's Chromium at it through playwright-core. Builds nothing.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";

const repoRoot = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");

/** The version the build gives the host: the interface's package version. */
export const kivoraVersion = (JSON.parse(readFileSync(join(repoRoot, "ui/package.json"), "utf8")) as { version: string }).version;

/** The built host: $KIVORA_BUILD_DIR/host/main/kivora (default build/). */
export function kivoraBinary(): string {
  return join(process.env.KIVORA_BUILD_DIR ?? join(repoRoot, "build"), "host/main/kivora");
}

/** Writes a real Anki package of `notes` mixed notes with the build's fixture tool (current layout: collection.anki21b). */
export function writeAnkiPackage(path: string, notes: number, layout: "legacy" | "current" = "current"): void {
  const tool = join(dirname(kivoraBinary()), "../anki/tests/anki_fixture_tool");
  const run = spawnSync(tool, ["bench", path, String(notes), layout], { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`${tool} failed: ${run.stderr || run.error}`);
}

export const chromiumArgs = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

export function makeDataDir(prefix = "kivora-e2e-"): string {
  return mkdtempSync(join(tmpdir(), prefix));
}

/** The environment of a headless host: no display, the given data folder. */
export function hostEnv(dataDir: string, extra: Record<string, string | undefined> = {}): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = { ...process.env, KIVORA_DATA_DIR: dataDir, ...extra };
  if (!("DISPLAY" in extra)) delete env.DISPLAY;
  if (!("WAYLAND_DISPLAY" in extra)) delete env.WAYLAND_DISPLAY;
  for (const [key, value] of Object.entries(extra)) if (value === undefined) delete env[key];
  return env;
}

export interface StartOptions {
  /** Data folder to use; a fresh temporary one (removed on stop) when absent. */
  dataDir?: string;
  /** Extra environment; a key set to undefined is removed. */
  env?: Record<string, string | undefined>;
  /** Extra command-line arguments after `--serve --port 0`. */
  args?: string[];
  binary?: string;
  /** Milliseconds to wait for the address line (default 20000). */
  timeoutMs?: number;
}

export interface OpenOptions extends StartOptions {
  /** A script Chromium runs in the page before any of the page's own, on every load. */
  initScript?: string;
}

export interface KivoraServer {
  /** "http://127.0.0.1:PORT/" as printed by the host. */
  url: string;
  port: number;
  dataDir: string;
  process: ChildProcess;
  /** Everything the host printed so far. */
  output(): string;
  /** Stops the host (SIGTERM, then SIGKILL after 5 s) and removes a temporary data folder. */
  stop(): Promise<void>;
}

/** Starts `kivora --serve --port 0` and resolves once it prints its address. */
export async function startKivora(options: StartOptions = {}): Promise<KivoraServer> {
  const ownDataDir = options.dataDir === undefined;
  const dataDir = options.dataDir ?? makeDataDir();
  const child = spawn(options.binary ?? kivoraBinary(), ["--serve", "--port", "0", ...(options.args ?? [])], {
    env: hostEnv(dataDir, options.env),
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout!.setEncoding("utf8");
  child.stderr!.setEncoding("utf8");
  child.stderr!.on("data", (chunk: string) => (output += chunk));
  const exited = new Promise<void>((done) => child.once("exit", () => done()));

  const url = await new Promise<string>((resolveUrl, reject) => {
    const timer = setTimeout(() => fail(new Error(`kivora printed no address in time:\n${output}`)), options.timeoutMs ?? 20000);
    function fail(error: Error) {
      clearTimeout(timer);
      child.kill("SIGKILL");
      reject(error);
    }
    child.stdout!.on("data", (chunk: string) => {
      output += chunk;
      const match = /Kivora is running at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolveUrl(match[1]);
      }
    });
    child.once("exit", (code, signal) => fail(new Error(`kivora exited (${code ?? signal}) before serving:\n${output}`)));
  });

  return {
    url,
    port: Number(new URL(url).port),
    dataDir,
    process: child,
    output: () => output,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        const killer = setTimeout(() => child.kill("SIGKILL"), 5000);
        await exited;
        clearTimeout(killer);
      }
      if (ownDataDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** Runs the host once more (a second launch) and collects its exit status and output. */
export function runKivora(
  args: string[],
  options: { dataDir: string; env?: Record<string, string | undefined>; binary?: string; timeoutMs?: number },
): Promise<{ code: number | null; stdout: string; stderr: string }> {
  return new Promise((done, reject) => {
    const child = spawn(options.binary ?? kivoraBinary(), args, {
      env: hostEnv(options.dataDir, options.env),
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`kivora ${args.join(" ")} did not exit in time`));
    }, options.timeoutMs ?? 15000);
    child.once("exit", (code) => {
      clearTimeout(timer);
      done({ code, stdout, stderr });
    });
  });
}

export async function launchChromium(): Promise<Browser> {
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: chromiumArgs });
}

export interface KivoraPage {
  server: KivoraServer;
  browser: Browser;
  context: BrowserContext;
  page: Page;
  /** Console lines the page printed ("type: text"). */
  console: string[];
  close(): Promise<void>;
}

/**
 * Starts the host, launches Chromium and opens the served page (waiting for its
 * load event). `close()` tears everything down.
 */
export async function openKivora(options: OpenOptions = {}): Promise<KivoraPage> {
  const server = await startKivora(options);
  let browser: Browser | undefined;
  try {
    browser = await launchChromium();
    const context = await browser.newContext();
    const page = await context.newPage();
    if (options.initScript) await page.addInitScript(options.initScript);
    const consoleLines: string[] = [];
    page.on("console", (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
    page.on("pageerror", (error) => consoleLines.push(`pageerror: ${error.message}`));
    await page.goto(server.url, { waitUntil: "load" });
    const opened = browser;
    return {
      server,
      browser: opened,
      context,
      page,
      console: consoleLines,
      async close() {
        await opened.close().catch(() => undefined);
        await server.stop();
      },
    };
  } catch (error) {
    await browser?.close().catch(() => undefined);
    await server.stop();
    throw error;
  }
}

/**
 * Commands whose document travels as the whole request body (text/plain), as the
 * interface's bridge sends it; a text/plain reply is a text result as itself.
 */
export const TEXT_ARGUMENTS: Readonly<Record<string, string>> = { write_data: "data", backup_pre_migration_data: "data" };

interface BridgeCall {
  /** The server's address ending in "/", or "/" in the page. */
  base: string;
  /** The bridge token; in the page, read from the page when absent. */
  token?: string;
  command: string;
  args: Record<string, unknown>;
  textArguments: Readonly<Record<string, string>>;
}

/** The browser-mode bridge's request and reply handling; runs in the page or in this process. */
async function bridgeCall({ base, token, command, args, textArguments }: BridgeCall): Promise<unknown> {
  const name = textArguments[command];
  const keys = Object.keys(args);
  const text = name !== undefined && keys.length === 1 && keys[0] === name && typeof args[name] === "string" ? (args[name] as string) : undefined;
  const response = await fetch(`${base}ipc/${command}`, {
    method: "POST",
    headers: {
      "Content-Type": text === undefined ? "application/json" : "text/plain;charset=UTF-8",
      "X-Kivora-Token": token ?? (window as unknown as { __KIVORA__: { bridgeToken: string } }).__KIVORA__.bridgeToken,
    },
    body: text ?? JSON.stringify(args),
  });
  if (!response.ok) {
    const body = (await response.json().catch(() => null)) as { error?: string } | null;
    throw new Error(body?.error ?? `command ${command} failed`);
  }
  return (response.headers.get("Content-Type") ?? "").startsWith("text/plain") ? response.text() : response.json();
}

/** Calls a native command from inside the page, the way the page's own bridge does. */
export async function invokeInPage<T = unknown>(page: Page, command: string, args: Record<string, unknown> = {}): Promise<T> {
  return page.evaluate(bridgeCall, { base: "/", command, args, textArguments: TEXT_ARGUMENTS }) as Promise<T>;
}

/**
 * Subscribes the page to a host event the way the interface's bridge does
 * (server-sent events plus `events_ready`); payloads collect in the page and are
 * read back with `eventsInPage`.
 */
export async function listenInPage(page: Page, event: string): Promise<void> {
  await page.evaluate(async (name) => {
    const w = window as unknown as {
      __KIVORA__: { bridgeToken: string };
      __kivoraTestEvents?: Record<string, unknown[]>;
      __kivoraTestSource?: EventSource;
    };
    w.__kivoraTestEvents ??= {};
    w.__kivoraTestEvents[name] ??= [];
    if (!w.__kivoraTestSource) {
      const source = new EventSource(`/events?token=${encodeURIComponent(w.__KIVORA__.bridgeToken)}`);
      source.onmessage = (message) => {
        const { event: received, payload } = JSON.parse(message.data) as { event: string; payload: unknown };
        (w.__kivoraTestEvents![received] ??= []).push(payload);
      };
      await new Promise<void>((ready) => source.addEventListener("open", () => ready(), { once: true }));
      w.__kivoraTestSource = source;
    }
    await fetch("/ipc/events_ready", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Kivora-Token": w.__KIVORA__.bridgeToken },
      body: JSON.stringify({ event: name }),
    });
  }, event);
}

export async function eventsInPage(page: Page, event: string): Promise<unknown[]> {
  return page.evaluate(
    (name) => [...((window as unknown as { __kivoraTestEvents?: Record<string, unknown[]> }).__kivoraTestEvents?.[name] ?? [])],
    event,
  );
}

/** Calls commands from the test process itself, with the token read from the served page. */
export async function bridgeClient(server: KivoraServer): Promise<<T = unknown>(command: string, args?: Record<string, unknown>) => Promise<T>> {
  const html = await (await fetch(server.url)).text();
  const token = /"bridgeToken":"([0-9a-f]+)"/.exec(html)?.[1];
  if (!token) throw new Error("the served page carries no bridge token");
  return async <T>(command: string, args: Record<string, unknown> = {}) =>
    (await bridgeCall({ base: server.url, token, command, args, textArguments: TEXT_ARGUMENTS })) as T;
}

/**
 * An init script that records, without changing them, the host events the page's
 * own EventSource receives and the toasts the interface shows; read them back
 * with `observedInPage`. Every load starts a fresh record.
 */
export const observePageScript = `(() => {
  const seen = { events: [], toasts: [] };
  Object.defineProperty(window, "__kivoraObserved", { value: seen });
  const Native = window.EventSource;
  window.EventSource = class extends Native {
    constructor(url, init) {
      super(url, init);
      this.addEventListener("message", (message) => {
        try {
          const { event, payload } = JSON.parse(message.data);
          seen.events.push([event, payload]);
        } catch {}
      });
    }
  };
  const noteToasts = (node) => {
    if (!(node instanceof Element)) return;
    const found = node.matches(".toast") ? [node] : [...node.querySelectorAll(".toast")];
    for (const toast of found) seen.toasts.push(toast.textContent);
  };
  new MutationObserver((records) => {
    for (const record of records) record.addedNodes.forEach(noteToasts);
  }).observe(document, { childList: true, subtree: true });
})();`;

export interface Observed {
  /** Payloads of the given event, in order of arrival. */
  events: unknown[];
  /** Text of every toast shown since the page loaded, in order. */
  toasts: string[];
}

export async function observedInPage(page: Page, event: string): Promise<Observed> {
  return page.evaluate((name) => {
    const seen = (window as unknown as { __kivoraObserved?: { events: [string, unknown][]; toasts: string[] } })
      .__kivoraObserved;
    if (!seen) throw new Error("the page was opened without observePageScript");
    return { events: seen.events.filter(([kind]) => kind === name).map(([, payload]) => payload), toasts: [...seen.toasts] };
  }, event);
}
