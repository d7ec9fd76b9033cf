import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { desktopRequired } from "../harness/app";
import { hostEnv, kivoraVersion, makeDataDir, runKivora, writeAnkiPackage } from "../harness/index";
import { childProcesses, desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession, type Display, type WebDriver } from "../harness/desktop";

const SIGN_IN_FAILED = "Google sign in failed. Please try again.";
const currentScreen = `return document.querySelector("[data-screen]")?.dataset.screen ?? null;`;

const available = desktopTestsAvailable();
if (!available.ok) {
  if (desktopRequired()) throw new Error(`the desktop end-to-end tests cannot run: ${available.reason}`);
  console.warn(`desktop end-to-end tests skipped: ${available.reason}`);
}

// Posts a message to the window's script message handler, as the interface does:
// {command, args: JSON text} or {command, text: the document}.
const postScript = `
  const [message, done] = arguments;
  window.webkit.messageHandlers.kivora.postMessage(message).then(done, (error) => done({ thrown: String(error) }));
`;

describe.skipIf(!available.ok)("desktop window", () => {
  let display: Display;
  let driver: WebDriver;
  const dataDir = makeDataDir("kivora-desktop-");
  // Made by the host at the first download.
  const downloads = join(dataDir, "home", "Downloads");

  beforeAll(async () => {
    display = await startXvfb();
    driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name, KIVORA_DOWNLOAD_DIR: downloads }));
  });
  afterAll(async () => {
    await driver?.stop();
    await display?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  });

  it("boots the page and round-trips commands through the message handler", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      expect(await session.title()).toBe("Kivora");
      const page = await session.execute<{ origin: string; version: string; token: unknown; theme: string }>(
        `return { origin: location.origin, version: window.__KIVORA__.version, token: window.__KIVORA__.bridgeToken ?? null,
                  theme: document.documentElement.dataset.theme };`,
      );
      expect(page).toEqual({ origin: "kivora-app://app", version: kivoraVersion, token: null, theme: "dark" });
      // A fresh data folder has no account: the booted interface asks to sign in.
      await expect.poll(() => session.execute(currentScreen), { timeout: 15_000 }).toBe("screen-auth");

      // The document goes out and comes back as a string of its own; other results are JSON text.
      expect(await session.executeAsync(postScript, [{ command: "read_data" }])).toEqual({ json: "null" });
      const document = JSON.stringify({ decks: [], note: 'desktop "quoted" ✓ 😀\nline \\ back' });
      expect(await session.executeAsync(postScript, [{ command: "write_data", text: document }])).toEqual({ json: "true" });
      expect(readFileSync(join(dataDir, "kivora-data.json"), "utf8")).toBe(document);
      expect(await session.executeAsync(postScript, [{ command: "read_data" }])).toEqual({ text: document });
      const failed = await session.executeAsync<{ error?: string }>(postScript, [{ command: "write_data", args: "{}" }]);
      expect(failed.error).toMatch(/data/);

      const rect = await session.windowRect();
      expect([rect.width, rect.height]).toEqual([1280, 820]);
      await session.setWindowRect({ width: 400, height: 300 });
      const shrunk = await session.windowRect();
      expect(shrunk.width).toBeGreaterThanOrEqual(960);
      expect(shrunk.height).toBeGreaterThanOrEqual(640);

      expect(await session.executeAsync(postScript, [{ command: "is_fullscreen", args: "{}" }])).toEqual({ json: "false" });

      // Local storage for the next run.
      await session.execute(`localStorage.setItem("kivora-theme", "light"); return true;`);
    } finally {
      await session.close();
    }
  });

  it("keeps local storage across restarts and delivers a second launch's deep link", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      expect(await session.execute(`return document.documentElement.dataset.theme;`)).toBe("light");
      await expect.poll(() => session.execute(currentScreen), { timeout: 15_000 }).toBe("screen-auth");
      // Record what reaches the interface's own event entry point and the toasts it then shows.
      await session.execute(`
        const seen = (window.__observed = { events: [], toasts: [] });
        const deliver = window.__kivoraEmit;
        window.__kivoraEmit = (event, payload) => {
          seen.events.push([event, payload]);
          deliver(event, payload);
        };
        new MutationObserver((records) => {
          for (const record of records)
            for (const node of record.addedNodes)
              if (node instanceof Element)
                for (const toast of node.matches(".toast") ? [node] : node.querySelectorAll(".toast"))
                  seen.toasts.push(toast.textContent);
        }).observe(document.body, { childList: true, subtree: true });
        return true;
      `);
      const second = await runKivora(["--flag", "kivora://auth/callback?code=x", "kivora://other"], {
        dataDir,
        env: { DISPLAY: display.name },
      });
      expect(second.code).toBe(0);
      // One event for the first address; the interface tries its code and reports the refusal once.
      await expect
        .poll(() => session.execute(`return window.__observed;`), { timeout: 15_000 })
        .toEqual({ events: [["deep-link", "kivora://auth/callback?code=x"]], toasts: [SIGN_IN_FAILED] });
      // Events keep their order: a repeated delivery would show before the next launch's address.
      expect((await runKivora(["kivora://auth/callback?code=y"], { dataDir, env: { DISPLAY: display.name } })).code).toBe(0);
      await expect
        .poll(() => session.execute(`return window.__observed.events;`), { timeout: 15_000 })
        .toEqual([
          ["deep-link", "kivora://auth/callback?code=x"],
          ["deep-link", "kivora://auth/callback?code=y"],
        ]);
    } finally {
      await session.close();
    }
  });

  it("saves the page's downloads under free names in the downloads folder and reports each", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      await expect.poll(() => session.execute(currentScreen), { timeout: 15_000 }).toBe("screen-auth");
      await session.execute(`
        const seen = (window.__downloads = []);
        const deliver = window.__kivoraEmit;
        window.__kivoraEmit = (event, payload) => {
          if (event.startsWith("download-")) seen.push([event, payload]);
          deliver(event, payload);
        };
        return true;
      `);
      // As an export hands its text over: a link to a blob with the file's name, clicked.
      const download = (text: string, name: string) =>
        session.execute<string>(
          `const [text, name] = arguments;
           const url = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8;" }));
           const link = document.createElement("a");
           link.href = url;
           link.download = name;
           document.body.appendChild(link);
           link.click();
           link.remove();
           return url;`,
          [text, name],
        );
      const reports = () => session.execute<[string, Record<string, string>][]>(`return window.__downloads;`);
      const reportFor = async (url: string) => (await reports()).find(([, payload]) => payload.url === url) ?? null;

      const name = "Spanish-2024-05-01.csv";
      const texts = ["Type,Front\r\nbasic,hola", "Type,Front\r\nbasic,adiós ✓"];
      const urls = [await download(texts[0]!, name), await download(texts[1]!, name)];
      const paths = [join(downloads, name), join(downloads, "Spanish-2024-05-01 (1).csv")];
      for (const [index, url] of urls.entries()) {
        await expect.poll(() => reportFor(url), { timeout: 15_000 }).toEqual([
          "download-finished",
          { name, url, path: paths[index] },
        ]);
        expect(readFileSync(paths[index]!, "utf8")).toBe(texts[index]);
      }
      expect(readdirSync(downloads).sort()).toEqual([name, "Spanish-2024-05-01 (1).csv"].sort());

      // A downloads folder that cannot be made: the page hears why, and nothing is written.
      rmSync(downloads, { recursive: true });
      writeFileSync(downloads, "a file where the folder should be");
      const refused = await download("x", name);
      await expect.poll(() => reportFor(refused), { timeout: 15_000 }).toEqual([
        "download-failed",
        { name, url: refused, error: expect.stringContaining(downloads) },
      ]);
      expect((await reports()).length).toBe(3);
      rmSync(downloads);
      mkdirSync(downloads);
    } finally {
      await session.close();
    }
  });

  it("reads an Anki package from bytes posted to the application's own scheme", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      const path = join(dataDir, "Vocabulary.apkg");
      writeAnkiPackage(path, 3);
      const fromFile = await session.executeAsync<{ json: string }>(postScript, [
        { command: "parse_dropped_apkg", args: JSON.stringify({ path }) },
      ]);
      const record = JSON.parse(fromFile.json) as { decks: { cards: unknown[] }[] };
      expect(record.decks[0]!.cards).toHaveLength(3);
      // As the interface sends them: the bytes as the body, the other arguments as JSON in the query.
      const sendBytes = `
        const [command, bytes, args, done] = arguments;
        fetch("/ipc/" + command + "?args=" + encodeURIComponent(JSON.stringify(args)), {
          method: "POST",
          headers: { "Content-Type": "application/octet-stream" },
          body: new Uint8Array(bytes),
        }).then(async (response) => done({ status: response.status, body: await response.json() }), (error) => done({ thrown: String(error) }));
      `;
      const bytes = [...readFileSync(path)];
      expect(await session.executeAsync(sendBytes, ["parse_apkg_bytes", bytes, { name: "Vocabulary.apkg" }])).toEqual({
        status: 200,
        body: record,
      });
      const broken = await session.executeAsync<{ status: number; body: { error: string } }>(sendBytes, [
        "parse_apkg_bytes",
        [0x50, 0x4b, 0xff],
        {},
      ]);
      expect(broken.status).toBe(200);
      expect(broken.body.error).toMatch(/^Not a valid zip: /);
      // Only commands that take bytes answer there; the rest go through the message handler.
      expect(await session.executeAsync(sendBytes, ["write_data", [0x7b, 0x7d], {}])).toEqual({
        status: 415,
        body: { error: "write_data takes no bytes" },
      });
    } finally {
      await session.close();
    }
  });

  it("runs the page's unload handlers before the host exits on a close request", async () => {
    const session = await WebDriverSession.open(driver);
    await expect.poll(() => session.execute(currentScreen), { timeout: 15_000 }).toBe("screen-auth");
    // What the page writes while it unloads must reach the data file.
    await session.execute(`
      addEventListener("beforeunload", () => {
        window.webkit.messageHandlers.kivora.postMessage({ command: "write_data", text: '{"written":"while closing"}' });
      });
      return true;
    `);
    const [host] = childProcesses(driver.pid, "kivora");
    expect(host).toBeDefined();
    process.kill(host!, "SIGTERM");
    await expect.poll(() => childProcesses(driver.pid, "kivora").length, { timeout: 10_000 }).toBe(0);
    expect(readFileSync(join(dataDir, "kivora-data.json"), "utf8")).toBe('{"written":"while closing"}');
    await session.close().catch(() => undefined);
  });
});
