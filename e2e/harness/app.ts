// One way to drive Kivora for a suite's main path, in Chromium against browser
// mode or in the real window under Xvfb through WebKitWebDriver. Both find
// elements with the same in-page script (role and accessible name, label, or
// CSS), so a test written once runs the same steps in either.
import { rmSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { Browser, ElementHandle, Page } from "playwright-core";
import { hostEnv, launchChromium, makeDataDir, startKivora, type KivoraServer } from "./index";
import { outboxSnapshot, waitForSignUpCode } from "./outbox";
import { MARK_RELEASE_NOTES_SEEN, type SignUpOptions, type TestAccount } from "./sign-up";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession, type Display, type WebDriver } from "./desktop";

export type AppKind = "chromium" | "window";

/** A control: by ARIA role and accessible name, by its label text, or by CSS (optionally with text). */
export type Target = { role: string; name: string } | { label: string } | { css: string; text?: string };

export interface OpenAppOptions {
  /** Written as the data file before the host starts. */
  data?: unknown;
  /** Use this data folder (kept on close); a temporary one otherwise. */
  dataDir?: string;
  /** Extra environment for the host. */
  env?: Record<string, string>;
  /** The executable to run; the build's own by default. */
  binary?: string;
}

export interface App {
  readonly kind: AppKind;
  readonly dataDir: string;
  /** The Chromium page, for what only Playwright observes (downloads); absent in the window. */
  readonly page?: Page;
  click(target: Target): Promise<void>;
  /** Replaces the control's text with `text`, typed as key presses. */
  fill(target: Target, text: string): Promise<void>;
  /** Types into whatever has focus. */
  type(text: string): Promise<void>;
  /** A key or chord: "Escape", "Enter", "Control+k". */
  press(chord: string): Promise<void>;
  /** Runs a function body in the page (`arguments` holds `args`) and returns its value. */
  evaluate<T>(body: string, ...args: unknown[]): Promise<T>;
  waitForScreen(id: string): Promise<void>;
  waitForToast(text: string): Promise<void>;
  waitForVisible(target: Target): Promise<void>;
  /** Reloads the page as the user would, and waits for it to load. */
  reload(): Promise<void>;
  /** A PNG of the page at the window's size. */
  screenshot(): Promise<Buffer>;
  /** Console errors and uncaught page errors seen so far. */
  errors(): string[];
  close(): Promise<void>;
}

/** The kinds a suite runs its main path in. The window is required under CI or KIVORA_REQUIRE_DESKTOP. */
export function appKinds(): AppKind[] {
  const desktop = desktopTestsAvailable();
  if (desktop.ok) return ["chromium", "window"];
  if (desktopRequired()) throw new Error(`the window tests cannot run: ${desktop.reason}`);
  console.warn(`window tests skipped: ${desktop.reason}`);
  return ["chromium"];
}

export function desktopRequired(): boolean {
  return Boolean(process.env.CI || process.env.KIVORA_REQUIRE_DESKTOP);
}

export const WINDOW_SIZE = { width: 1280, height: 820 };
const WAIT_MS = 15_000;

// Finds the first visible element matching a target; the same code runs in both engines.
const FIND = `
  const [target] = arguments;
  const squash = (text) => (text ?? "").replace(/\\s+/g, " ").trim();
  const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
  const roleOf = (el) => el.getAttribute("role") ?? ({ BUTTON: "button", A: "link", H1: "heading", H2: "heading",
    H3: "heading", DIALOG: "dialog", TEXTAREA: "textbox", SELECT: "combobox" }[el.tagName] ??
    (el.tagName === "INPUT" ? ({ checkbox: "checkbox", radio: "radio", button: "button", submit: "button" }[el.type] ?? "textbox") : null));
  const nameOf = (el) => {
    const labelled = el.getAttribute("aria-labelledby");
    if (labelled) return squash(labelled.split(/\\s+/).map((id) => document.getElementById(id)?.textContent).join(" "));
    return squash(el.getAttribute("aria-label") ?? el.labels?.[0]?.textContent ?? el.textContent ?? el.value);
  };
  const controlFor = (label) => label.control ?? (label.htmlFor ? document.getElementById(label.htmlFor) : null);
  let found = [];
  if ("role" in target) {
    found = [...document.querySelectorAll("*")].filter((el) => roleOf(el) === target.role && nameOf(el) === target.name);
  } else if ("label" in target) {
    for (const label of document.querySelectorAll("label"))
      if (squash(label.textContent) === target.label && controlFor(label)) found.push(controlFor(label));
    found.push(...document.querySelectorAll('[aria-label="' + CSS.escape(target.label) + '"]'));
  } else {
    found = [...document.querySelectorAll(target.css)].filter((el) => target.text === undefined || squash(el.textContent).includes(target.text));
  }
  return found.find(visible) ?? null;
`;

/**
 * FIND, but only once no finite animation moves the element or a box around it:
 * WebDriver clicks where the element was when asked, so an element still rising
 * into place would be missed. (Playwright waits for this by itself.)
 */
const FIND_SETTLED = `
  const el = (() => { ${FIND} })();
  const moving = el && document.getAnimations().some((animation) => animation.playState === "running"
    && animation.effect?.getTiming().iterations !== Infinity && animation.effect?.target?.contains(el));
  return moving ? null : el;
`;

function describeTarget(target: Target): string {
  return JSON.stringify(target);
}

async function poll<T>(what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = WAIT_MS): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wait) => setTimeout(wait, 50));
  }
}

const screenScript = `return document.querySelector("[data-screen]:not([data-leaving])")?.dataset.screen === arguments[0];`;
const toastScript = `return [...document.querySelectorAll(".toast")].some((toast) => toast.textContent.includes(arguments[0]));`;

export async function openApp(kind: AppKind, options: OpenAppOptions = {}): Promise<App> {
  const ownDataDir = options.dataDir === undefined;
  const dataDir = options.dataDir ?? makeDataDir(`kivora-${kind}-`);
  if (options.data !== undefined) await writeFile(join(dataDir, "kivora-data.json"), JSON.stringify(options.data));
  const cleanup = () => {
    if (ownDataDir) rmSync(dataDir, { recursive: true, force: true });
  };
  try {
    return kind === "chromium" ? await openInChromium(dataDir, options, cleanup) : await openInWindow(dataDir, options, cleanup);
  } catch (error) {
    cleanup();
    throw error;
  }
}

async function openInChromium(dataDir: string, options: OpenAppOptions, cleanup: () => void): Promise<App> {
  const server: KivoraServer = await startKivora({ dataDir, env: options.env, binary: options.binary });
  let browser: Browser | undefined;
  try {
    browser = await launchChromium();
    const page: Page = await (await browser.newContext({ viewport: WINDOW_SIZE })).newPage();
    const errors: string[] = [];
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(`console: ${message.text()}`);
    });
    page.on("pageerror", (error) => errors.push(`page: ${error.message}`));
    await page.goto(server.url, { waitUntil: "load" });
    // Strings are evaluated as expressions, which the page's content security policy does not govern.
    const expression = (body: string, args: unknown[]) => `(function () {${body}}).apply(null, ${JSON.stringify(args)})`;
    const evaluate = <T>(body: string, ...args: unknown[]) => page.evaluate(expression(body, args)) as Promise<T>;
    const element = (target: Target) =>
      poll<ElementHandle>(`element ${describeTarget(target)}`, async () => (await page.evaluateHandle(expression(FIND, [target]))).asElement());
    const opened = browser;
    return {
      kind: "chromium",
      dataDir,
      page,
      click: async (target) => (await element(target)).click(),
      fill: async (target, text) => {
        const field = await element(target);
        await field.fill("");
        await field.type(text);
      },
      type: (text) => page.keyboard.type(text),
      press: (chord) => page.keyboard.press(chord),
      evaluate,
      waitForScreen: async (id) => void (await poll(`screen ${id}`, () => evaluate<boolean>(screenScript, id))),
      waitForToast: async (text) => void (await poll(`toast ${text}`, () => evaluate<boolean>(toastScript, text))),
      waitForVisible: async (target) => void (await element(target)),
      reload: async () => void (await page.reload({ waitUntil: "load" })),
      screenshot: () => page.screenshot(),
      errors: () => [...errors],
      close: async () => {
        await opened.close().catch(() => undefined);
        await server.stop();
        cleanup();
      },
    };
  } catch (error) {
    await browser?.close().catch(() => undefined);
    await server.stop();
    throw error;
  }
}

const KEYS: Record<string, string> = {
  Control: "\uE009",
  Shift: "\uE008",
  Alt: "\uE00A",
  Escape: "\uE00C",
  Space: "\uE00D",
  Enter: "\uE007",
  Tab: "\uE004",
  Backspace: "\uE003",
  ArrowUp: "\uE013",
  ArrowDown: "\uE015",
  ArrowLeft: "\uE012",
  ArrowRight: "\uE014",
};

async function openInWindow(dataDir: string, options: OpenAppOptions, cleanup: () => void): Promise<App> {
  let display: Display | undefined;
  let driver: WebDriver | undefined;
  try {
    display = await startXvfb();
    driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name, ...options.env }));
    const session = await WebDriverSession.open(driver, [], options.binary);
    const { width, height } = await session.windowRect();
    if (width !== WINDOW_SIZE.width || height !== WINDOW_SIZE.height) throw new Error(`window is ${width}x${height}`);
    const log = driver;
    const element = (target: Target) =>
      poll(`element ${describeTarget(target)}`, () => session.findByScript(FIND, [target]));
    const evaluate = <T>(body: string, ...args: unknown[]) => session.execute<T>(body, args);
    const openedDisplay = display;
    const openedDriver = driver;
    return {
      kind: "window",
      dataDir,
      click: async (target) =>
        void (await session.clickElement(await poll(`element ${describeTarget(target)} at rest`, () => session.findByScript(FIND_SETTLED, [target])))),
      fill: async (target, text) => {
        const field = await element(target);
        await session.clearElement(field);
        await session.sendKeysToElement(field, text);
      },
      type: async (text) => void (await session.keys([...text].map((key) => [key]))),
      press: async (chord) => void (await session.keys([chord.split("+").map((key) => KEYS[key] ?? key)])),
      evaluate,
      waitForScreen: async (id) => void (await poll(`screen ${id}`, () => evaluate<boolean>(screenScript, id))),
      waitForToast: async (text) => void (await poll(`toast ${text}`, () => evaluate<boolean>(toastScript, text))),
      waitForVisible: async (target) => void (await element(target)),
      reload: () => session.refresh(),
      screenshot: () => session.screenshot(),
      // The window writes its console to the host's log, which reaches us through the driver.
      errors: () => consoleErrors(log.output()),
      close: async () => {
        await session.close().catch(() => undefined);
        await openedDriver.stop();
        await openedDisplay.stop();
        cleanup();
      },
    };
  } catch (error) {
    await driver?.stop();
    await display?.stop();
    throw error;
  }
}

/** The error lines among the web view's console messages in a host log. */
export function consoleErrors(log: string): string[] {
  // "CONSOLE ERROR text" from console.error, "source:line:column: CONSOLE JS ERROR text" from an uncaught error.
  return log.split("\n").filter((line) => /(^|: )CONSOLE (\S+ )?ERROR /.test(line));
}

/**
 * Signs a new account up through the sign-in screen, with the code from the
 * outbox, and waits for home. The newest release notes count as read unless
 * `options` says otherwise.
 */
export async function signUp(app: App, account: TestAccount, options: SignUpOptions = {}): Promise<void> {
  if (!options.releaseNotesUnseen) await app.evaluate(MARK_RELEASE_NOTES_SEEN);
  await app.click({ role: "tab", name: "Sign up" });
  await app.fill({ label: "First name" }, account.name);
  await app.fill({ label: "Email" }, account.email);
  await app.fill({ label: "Password" }, account.password);
  await app.fill({ label: "Confirm password" }, account.password);
  const seen = await outboxSnapshot(app.dataDir);
  await app.click({ role: "button", name: "Create account" });
  await app.waitForVisible({ role: "heading", name: "Check your email" });
  const code = await waitForSignUpCode(app.dataDir, account.email, seen);
  await app.click({ label: "Digit 1" });
  await app.type(code);
  await app.click({ role: "button", name: "Verify email" });
  await app.waitForToast("Welcome to Kivora!");
  await app.waitForScreen("screen-home");
}

const onboardingOpen = `return document.querySelector(".onboarding-dialog") !== null;`;

/** Walks a new user's introduction to its end through "Skip for now". */
export async function skipOnboarding(app: App): Promise<void> {
  await app.click({ role: "button", name: "Get started" });
  await app.click({ role: "button", name: "Next" });
  await app.click({ role: "button", name: "Skip for now" });
  await poll("onboarding to close", async () => !(await app.evaluate<boolean>(onboardingOpen)));
}
