// Opens the interface of a real `kivora --serve` (started by the shared harness
// on a temporary data folder) in Chromium. Options let a test seed the data
// file and local storage, and swap the served interface for the e2e build
// (which can make a screen throw).
import { readdir, readFile, rm, writeFile } from "node:fs/promises";
import { basename, extname, join } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium, makeDataDir, startKivora } from "../harness/index";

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

let sharedBrowser: Promise<Browser> | null = null;

/** One Chromium for the whole file; each app gets its own context (and so its own local storage). */
function browser(): Promise<Browser> {
  sharedBrowser ??= launchChromium();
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

/**
 * Serves another build's assets in place of the embedded ones. The document
 * stays the host's own (with what it injects, and its loopback origin, which
 * the page needs to reach the local services); each asset it asks for is
 * answered with the other build's asset of the same name, hash aside.
 */
async function swapInterface(page: Page, url: string, uiDir: string): Promise<void> {
  const assets = await readdir(join(uiDir, "assets"));
  const stemOf = (name: string) => /^(.*)-[\w-]{8}(\.\w+)$/.exec(name)?.slice(1).join("") ?? name;
  const byStem = new Map(assets.map((name) => [stemOf(name), name]));
  await page.route(`${url}assets/**`, async (route) => {
    const name = basename(new URL(route.request().url()).pathname);
    const swapped = assets.includes(name) ? name : byStem.get(stemOf(name));
    if (!swapped) return route.continue();
    const body = await readFile(join(uiDir, "assets", swapped));
    await route.fulfill({ body, contentType: CONTENT_TYPES[extname(swapped)] ?? "application/octet-stream" });
  });
}

export async function startShellApp(options: ShellAppOptions = {}): Promise<ShellApp> {
  const dataDir = makeDataDir("kivora-shell-");
  if (options.data !== undefined) await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(options.data));
  let context: BrowserContext | undefined;
  const server = await startKivora({ dataDir }).catch(async (error: unknown) => {
    await rm(dataDir, { recursive: true, force: true });
    throw error;
  });
  const stopServer = async () => {
    await server.stop();
    await rm(dataDir, { recursive: true, force: true });
  };
  try {
    context = await (await browser()).newContext({ viewport: options.viewport ?? { width: 1280, height: 820 } });
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error("[page]", error.message));
    if (options.localStorage) {
      await page.addInitScript((entries: Record<string, string>) => {
        if (sessionStorage.getItem("seeded")) return;
        sessionStorage.setItem("seeded", "1");
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      }, options.localStorage);
    }
    if (options.uiDir) await swapInterface(page, server.url, options.uiDir);
    const opened = context;
    return {
      url: server.url,
      dataDir,
      page,
      open: async ({ waitUntil = "load" } = {}) => {
        await page.goto(server.url, { waitUntil });
      },
      stop: async () => {
        await opened.close().catch(() => undefined);
        await stopServer();
      },
    };
  } catch (error) {
    await context?.close().catch(() => undefined);
    await stopServer();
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
