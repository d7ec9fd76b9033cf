// The window restarts in place after an update: the same process runs the
// executable anew with its arguments, after the data file's pending writes,
// with a fresh web view, and answers later launches again.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { desktopRequired } from "../harness/app";
import { hostEnv, makeDataDir, runKivora } from "../harness/index";
import { childProcesses, desktopTestsAvailable, startWebDriver, startXvfb, WebDriverSession, type Display, type WebDriver } from "../harness/desktop";

const available = desktopTestsAvailable();
if (!available.ok && desktopRequired()) throw new Error(`the desktop end-to-end tests cannot run: ${available.reason}`);

const postScript = `
  const [message, done] = arguments;
  window.webkit.messageHandlers.kivora.postMessage(message).then(done, (error) => done({ thrown: String(error) }));
`;
// Fire and forget: the page goes away with the restart, possibly before the answer reaches it.
const sendScript = `window.webkit.messageHandlers.kivora.postMessage(arguments[0]);`;

describe.skipIf(!available.ok)("window restart", () => {
  let display: Display;
  let driver: WebDriver;
  const dataDir = makeDataDir("kivora-restart-");

  beforeAll(async () => {
    display = await startXvfb();
    driver = await startWebDriver(hostEnv(dataDir, { DISPLAY: display.name }));
  });
  afterAll(async () => {
    await driver?.stop();
    await display?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  });

  it("runs itself anew in the same process after the pending writes", async () => {
    const session = await WebDriverSession.open(driver);
    const [pid] = childProcesses(driver.pid, "kivora");
    expect(pid).toBeDefined();
    const cmdline = readFileSync(`/proc/${pid}/cmdline`, "utf8");
    const webProcesses = () => [...childProcesses(pid!, "WebKitWebProces"), ...childProcesses(pid!, "WebKitNetworkPr")];
    const before = webProcesses();
    expect(before.length).toBeGreaterThan(0);

    const document = JSON.stringify({ decks: [{ name: "Written just before the restart" }] });
    expect(await session.executeAsync(postScript, [{ command: "write_data", text: document }])).toEqual({ json: "true" });
    // The driver may lose the page before it hears the script finish.
    await session.execute(sendScript, [{ command: "restart_app", args: "{}" }]).catch(() => undefined);

    // The old web view's processes end; the new window, made after the new
    // instance claimed its socket, has its own.
    await expect.poll(() => webProcesses().filter((p) => before.includes(p)), { timeout: 20_000 }).toEqual([]);
    await expect.poll(() => webProcesses().length, { timeout: 20_000 }).toBeGreaterThan(0);
    // ...and were collected before the new program started, not left as zombies under it.
    expect(before.filter((old) => existsSync(`/proc/${old}`))).toEqual([]);
    expect(childProcesses(driver.pid, "kivora")).toEqual([pid]);
    expect(readFileSync(`/proc/${pid}/cmdline`, "utf8")).toBe(cmdline);
    // The restarted instance listens again: a later launch hands over to it.
    expect((await runKivora(["kivora://after-restart"], { dataDir, env: { DISPLAY: display.name } })).code).toBe(0);
    // The new page may have filled in its defaults since; the decks written before the restart are there.
    expect(JSON.parse(readFileSync(join(dataDir, "kivora-data.json"), "utf8")).decks).toEqual(JSON.parse(document).decks);
  });
});
