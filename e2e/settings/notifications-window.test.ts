// The window's notifications: its own page holds the permission from the start,
// a page notification reaches the desktop's notification service (a stand-in on
// a private bus), and activating or dismissing it there reaches the page.
import { spawn, type ChildProcess } from "node:child_process";
import { rmSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { desktopRequired } from "../harness/app";
import { desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession, type Display, type WebDriver } from "../harness/desktop";
import { hostEnv, kivoraBinary, makeDataDir } from "../harness/index";

const available = desktopTestsAvailable();
if (!available.ok) {
  if (desktopRequired()) throw new Error(`the desktop end-to-end tests cannot run: ${available.reason}`);
  console.warn(`desktop notification tests skipped: ${available.reason}`);
}

const standInBinary = () => join(kivoraBinary(), "../../shell/kivora_notification_stand_in");

/** A child process whose standard output is read line by line. */
interface LineProcess {
  child: ChildProcess;
  lines: string[];
  nextLine(match: (line: string) => boolean): Promise<string>;
  stop(): Promise<void>;
}

function startLineProcess(command: string, args: string[]): LineProcess {
  const child = spawn(command, args, { stdio: ["pipe", "pipe", "ignore"] });
  const lines: string[] = [];
  const waiting: { match: (line: string) => boolean; done: (line: string) => void }[] = [];
  createInterface({ input: child.stdout! }).on("line", (line) => {
    lines.push(line);
    for (const waiter of [...waiting]) {
      if (waiter.match(line)) {
        waiting.splice(waiting.indexOf(waiter), 1);
        waiter.done(line);
      }
    }
  });
  return {
    child,
    lines,
    nextLine: (match) =>
      new Promise((done, fail) => {
        const seen = lines.find(match);
        if (seen !== undefined) return done(seen);
        const timer = setTimeout(() => fail(new Error(`${command} printed no matching line: ${lines.join("\n")}`)), 15_000);
        waiting.push({ match, done: (line) => (clearTimeout(timer), done(line)) });
      }),
    stop: async () => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((done) => child.once("exit", done));
      child.kill("SIGTERM");
      await exited;
    },
  };
}

const currentScreen = `return document.querySelector("[data-screen]")?.dataset.screen ?? null;`;

describe.skipIf(!available.ok)("window notifications", () => {
  let bus: LineProcess;
  let service: LineProcess;
  let display: Display;
  let driver: WebDriver;
  const dataDir = makeDataDir("kivora-notify-");

  beforeAll(async () => {
    bus = startLineProcess("dbus-daemon", ["--session", "--nofork", "--print-address"]);
    const address = await bus.nextLine((line) => line.startsWith("unix:"));
    service = startLineProcess(standInBinary(), [address]);
    await service.nextLine((line) => line === "ready");
    display = await startXvfb();
    driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name, DBUS_SESSION_BUS_ADDRESS: address }));
  });
  afterAll(async () => {
    await driver?.stop();
    await display?.stop();
    await service?.stop();
    await bus?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  });

  it("shows the page's notifications on the desktop and reports activation and dismissal back", async () => {
    const session = await WebDriverSession.open(driver);
    try {
      await expect.poll(() => session.execute(currentScreen), { timeout: 15_000 }).toBe("screen-auth");
      expect(await session.execute(`return Notification.permission;`)).toBe("granted");
      expect(await session.execute(`return window.__KIVORA__.homeDir.length > 0;`)).toBe(true);

      await session.execute(`
        window.__seen = [];
        const note = new Notification("Time to review", { body: "You have 2 cards due today. Keep your streak going!" });
        for (const kind of ["click", "close"]) note.addEventListener(kind, () => window.__seen.push(kind));
        return true;`);
      const shown = JSON.parse(await service.nextLine((line) => line.includes('"summary":"Time to review"'))) as { id: number };
      expect(shown).toEqual({
        id: shown.id,
        summary: "Time to review",
        body: "You have 2 cards due today. Keep your streak going!",
        actions: ["default", "Open"],
        desktopEntry: "com.kivora.app",
      });
      const seen = () => session.execute<string[]>(`return window.__seen;`);
      service.child.stdin!.write(`activate ${shown.id}\n`);
      await expect.poll(seen, { timeout: 10_000 }).toEqual(["click"]);
      service.child.stdin!.write(`dismiss ${shown.id}\n`);
      await expect.poll(seen, { timeout: 10_000 }).toEqual(["click", "close"]);

      // A notification the page closes is withdrawn from the desktop.
      await session.execute(`window.__second = new Notification("Second", { body: "" }); return true;`);
      const second = JSON.parse(await service.nextLine((line) => line.includes('"summary":"Second"'))) as { id: number };
      await session.execute(`window.__second.close(); return true;`);
      expect(JSON.parse(await service.nextLine((line) => line.startsWith('{"closed"')))).toEqual({ closed: second.id });
    } finally {
      await session.close();
    }
  });
});
