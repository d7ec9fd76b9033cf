// Starts `kivora --serve` on a temporary data folder and opens a Chromium page
// on it. Options let a test seed the data file and local storage, and swap the
// served interface for the e2e build (which can make a screen throw).
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";

const repo = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const buildDir = process.env.KIVORA_BUILD_DIR ?? join(repo, "build");
const kivoraBinary = process.env.KIVORA_BIN ?? join(buildDir, "host/main/kivora");

export interface ShellAppOptions {
  /** Written as the data file before the host starts. */
  data?: unknown;
  /** Local storage entries present before the page's first script runs. */
  localStorage?: Record<string, string>;
  /** Folder of an interface build to serve instead of the embedded one. */
  uiDir?: string;
  viewport?: { width: number; height: number };
}

export interface ShellApp {
  url: string;
  dataDir: string;
  page: Page;
  /** Opens the page (after the test has set up routes of its own). */
  open(options?: { waitUntil?: "commit" | "load" }): Promise<void>;
  stop(): Promise<void>;
}

function waitForAddress(child: ChildProcess): Promise<string> {
  return new Promise((done, fail) => {
    let output = "";
    const timer = setTimeout(() => fail(new Error(`kivora did not start:\n${output}`)), 30_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /https?:\/\/127\.0\.0\.1:\d+\/?/.exec(output);
      if (match) {
        clearTimeout(timer);
        done(match[0].endsWith("/") ? match[0] : `${match[0]}/`);
      }
    };
    child.stdout?.on("data", onData);
    child.stderr?.on("data", onData);
    child.once("exit", (code) => {
      clearTimeout(timer);
      fail(new Error(`kivora exited with ${code}:\n${output}`));
    });
  });
}

let sharedBrowser: Promise<Browser> | null = null;

/** One Chromium for the whole file; each app gets its own context (and so its own local storage). */
function browser(): Promise<Browser> {
  sharedBrowser ??= chromium.launch({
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
  return sharedBrowser;
}

export async function closeBrowser(): Promise<void> {
  const opened = sharedBrowser;
  sharedBrowser = null;
  await (await opened)?.close();
}

const CONTENT_TYPES: Record<string, string> = {
  ".js": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
};

/** Serves another build's assets, keeping the host's document (and what it injects). */
async function swapInterface(page: Page, url: string, uiDir: string): Promise<void> {
  const builtHtml = await readFile(join(uiDir, "index.html"), "utf8");
  const assetTags = builtHtml.match(/<(script|link)[^>]*(src|href)="\/assets\/[^"]+"[^>]*>(<\/script>)?/g) ?? [];
  await page.route(`${url}assets/**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    try {
      const body = await readFile(join(uiDir, path));
      await route.fulfill({ body, contentType: CONTENT_TYPES[extname(path)] ?? "application/octet-stream" });
    } catch {
      await route.continue();
    }
  });
  await page.route(url, async (route) => {
    const response = await route.fetch();
    const html = (await response.text())
      .replace(/<(script|link)[^>]*(src|href)="\/assets\/[^"]+"[^>]*>(<\/script>)?/g, "")
      .replace("</head>", `${assetTags.join("\n")}</head>`);
    await route.fulfill({ response, body: html });
  });
}

export async function startShellApp(options: ShellAppOptions = {}): Promise<ShellApp> {
  const dataDir = await mkdtemp(join(tmpdir(), "kivora-shell-"));
  if (options.data !== undefined) await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(options.data));
  const env: NodeJS.ProcessEnv = { ...process.env, KIVORA_DATA_DIR: dataDir, XDG_RUNTIME_DIR: dataDir };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(kivoraBinary, ["--serve"], { env, stdio: ["ignore", "pipe", "pipe"] });
  let context: BrowserContext | undefined;
  try {
    const [url, chromiumBrowser] = await Promise.all([waitForAddress(child), browser()]);
    context = await chromiumBrowser.newContext({ viewport: options.viewport ?? { width: 1280, height: 820 } });
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error("[page]", error.message));
    if (options.localStorage) {
      await page.addInitScript((entries: Record<string, string>) => {
        if (sessionStorage.getItem("seeded")) return;
        sessionStorage.setItem("seeded", "1");
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      }, options.localStorage);
    }
    if (options.uiDir) await swapInterface(page, url, options.uiDir);
    const opened = context;
    return {
      url,
      dataDir,
      page,
      open: async ({ waitUntil = "load" } = {}) => {
        await page.goto(url, { waitUntil });
      },
      stop: async () => {
        await opened.close().catch(() => undefined);
        child.kill("SIGTERM");
        await new Promise((done) => (child.exitCode !== null ? done(null) : child.once("exit", done)));
        await rm(dataDir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await context?.close().catch(() => undefined);
    child.kill("SIGTERM");
    await rm(dataDir, { recursive: true, force: true });
    throw error;
  }
}

/** A valid document with decks of the given names. */
export function documentWithDecks(names: string[], theme: "dark" | "light" = "dark") {
  return {
    decks: names.map((name, index) => ({
      id: `00000000-0000-4000-8000-00000000000${index}`,
      name,
      emoji: ["globe", "heart", "flask", "brain"][index % 4],
      iconColor: "#38bdf8",
      colour: "#f0f0f0",
      cards: [],
      createdAt: "2025-01-01T00:00:00.000Z",
      lastStudied: null,
      streak: 0,
    })),
    settings: { theme, hasCompletedOnboarding: true },
    stats: {},
  };
}
