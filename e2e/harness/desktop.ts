// Desktop end-to-end support: a private Xvfb display, WebKitWebDriver, and a
// minimal W3C WebDriver client that drives the real Kivora window.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { kivoraBinary } from "./index";

export const webDriverBinary = "/usr/bin/WebKitWebDriver";

export function desktopTestsAvailable(): { ok: true } | { ok: false; reason: string } {
  if (!existsSync(webDriverBinary)) return { ok: false, reason: "webkit2gtk-driver is not installed (no WebKitWebDriver)" };
  if (spawnSync("sh", ["-c", "command -v Xvfb"]).status !== 0) return { ok: false, reason: "Xvfb is not installed" };
  return { ok: true };
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

async function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once("exit", done));
  child.kill("SIGTERM");
  const killer = setTimeout(() => child.kill("SIGKILL"), 5000);
  await exited;
  clearTimeout(killer);
}

export interface Display {
  name: string; // ":N"
  stop(): Promise<void>;
}

/** Starts Xvfb on a free display number. */
export async function startXvfb(): Promise<Display> {
  const child = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const name = await new Promise<string>((resolve, reject) => {
    let text = "";
    child.stdout!.on("data", (chunk) => {
      text += chunk;
      const match = /^(\d+)\s*$/m.exec(text);
      if (match) resolve(`:${match[1]}`);
    });
    child.once("exit", (code) => reject(new Error(`Xvfb exited with ${code}`)));
    setTimeout(() => reject(new Error("Xvfb did not start")), 15000);
  });
  return { name, stop: () => stopProcess(child) };
}

export interface WebDriver {
  url: string;
  /** The driver's process id; the windows it launches are its children. */
  pid: number;
  /** What the driver and the windows it launched printed so far. */
  output(): string;
  stop(): Promise<void>;
}

/** Starts WebKitWebDriver; the windows it launches use `env` (DISPLAY, KIVORA_DATA_DIR...). */
export async function startWebDriver(env: NodeJS.ProcessEnv): Promise<WebDriver> {
  const port = await freePort();
  const child = spawn(webDriverBinary, [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: ["ignore", "pipe", "pipe"] });
  const url = `http://127.0.0.1:${port}`;
  let output = "";
  child.stdout!.setEncoding("utf8").on("data", (chunk: string) => (output += chunk));
  child.stderr!.setEncoding("utf8").on("data", (chunk: string) => (output += chunk));
  for (let attempt = 0; attempt < 100; attempt++) {
    try {
      const status = await fetch(`${url}/status`);
      if (status.ok) return { url, pid: child.pid!, output: () => output, stop: () => stopProcess(child) };
    } catch {
      /* not listening yet */
    }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  await stopProcess(child);
  throw new Error("WebKitWebDriver did not start");
}

/** The ids of the running (not defunct) processes whose parent is `parent` and whose name is `name`. */
export function childProcesses(parent: number, name: string): number[] {
  const found: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // "pid (comm) state ppid ...": the name may hold spaces, so split after its closing parenthesis.
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const comm = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const [state, ppid] = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      if (Number(ppid) === parent && comm === name && state !== "Z") found.push(Number(entry));
    } catch {
      /* the process ended meanwhile */
    }
  }
  return found;
}

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

export interface ElementRef {
  id: string;
}

export class WebDriverSession {
  private constructor(
    readonly driver: WebDriver,
    readonly id: string,
  ) {}

  /** Opens a session: WebKitWebDriver launches `kivora --automation [args]`. */
  static async open(driver: WebDriver, args: string[] = [], binary = kivoraBinary()): Promise<WebDriverSession> {
    // The host lets WebDriver in only when started with --automation.
    const body = {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] } } },
    };
    const reply = await request(driver.url, "POST", "/session", body);
    return new WebDriverSession(driver, (reply as { sessionId: string }).sessionId);
  }

  /** Runs a synchronous script in the page and returns its value. */
  execute<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return request(this.driver.url, "POST", `/session/${this.id}/execute/sync`, { script, args }) as Promise<T>;
  }

  /** Runs a script whose last argument is the callback that ends it. */
  executeAsync<T = unknown>(script: string, args: unknown[] = []): Promise<T> {
    return request(this.driver.url, "POST", `/session/${this.id}/execute/async`, { script, args }) as Promise<T>;
  }

  setScriptTimeout(ms: number): Promise<unknown> {
    return request(this.driver.url, "POST", `/session/${this.id}/timeouts`, { script: ms });
  }

  title(): Promise<string> {
    return request(this.driver.url, "GET", `/session/${this.id}/title`) as Promise<string>;
  }

  windowRect(): Promise<{ x: number; y: number; width: number; height: number }> {
    return request(this.driver.url, "GET", `/session/${this.id}/window/rect`) as Promise<{
      x: number;
      y: number;
      width: number;
      height: number;
    }>;
  }

  setWindowRect(rect: { width: number; height: number }): Promise<unknown> {
    return request(this.driver.url, "POST", `/session/${this.id}/window/rect`, rect);
  }

  /** The element a script returns, or null. */
  async findByScript(script: string, args: unknown[] = []): Promise<ElementRef | null> {
    const value = await this.execute<Record<string, string> | null>(script, args);
    return value && ELEMENT_KEY in value ? { id: value[ELEMENT_KEY]! } : null;
  }

  clickElement(element: ElementRef): Promise<unknown> {
    return request(this.driver.url, "POST", `/session/${this.id}/element/${element.id}/click`, {});
  }

  clearElement(element: ElementRef): Promise<unknown> {
    return request(this.driver.url, "POST", `/session/${this.id}/element/${element.id}/clear`, {});
  }

  sendKeysToElement(element: ElementRef, text: string): Promise<unknown> {
    return request(this.driver.url, "POST", `/session/${this.id}/element/${element.id}/value`, { text });
  }

  /** Presses each chord in turn: its keys go down in order and come up in reverse. */
  keys(chords: string[][]): Promise<unknown> {
    const actions = chords.flatMap((chord) => [
      ...chord.map((value) => ({ type: "keyDown", value })),
      ...[...chord].reverse().map((value) => ({ type: "keyUp", value })),
    ]);
    return request(this.driver.url, "POST", `/session/${this.id}/actions`, {
      actions: [{ type: "key", id: "keyboard", actions }],
    });
  }

  /** Reloads the page; the driver answers once the new page has loaded. */
  async refresh(): Promise<void> {
    await request(this.driver.url, "POST", `/session/${this.id}/refresh`, {});
  }

  /**
   * A PNG of the web view. WebKit answers with the next frame it draws, and a view
   * painted without compositing draws one only when something on the page changes:
   * a pixel in a corner flickers (at most 1 % opacity) for the next two seconds.
   */
  async screenshot(): Promise<Buffer> {
    await this.execute(NEXT_FRAMES, []);
    const data = (await request(this.driver.url, "GET", `/session/${this.id}/screenshot`)) as string;
    return Buffer.from(data, "base64");
  }

  /** Ends the session; the host closes its window and exits. */
  close(): Promise<unknown> {
    return request(this.driver.url, "DELETE", `/session/${this.id}`);
  }
}

const NEXT_FRAMES = `
  const pixel = document.createElement("div");
  pixel.style.cssText = "position: fixed; right: 0; bottom: 0; width: 1px; height: 1px; background: currentColor; pointer-events: none; z-index: 2147483647";
  document.body.append(pixel);
  let frame = 0;
  const flicker = () => {
    pixel.style.opacity = String((frame++ % 2) * 0.01);
    if (frame < 120) requestAnimationFrame(flicker); else pixel.remove();
  };
  requestAnimationFrame(flicker);
`;

async function request(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as { value: unknown };
  if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`);
  return reply.value;
}
