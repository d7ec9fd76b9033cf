// @vitest-environment jsdom
// The update offer against a stand-in for the window's message handler: the
// same bridge, progress events and replies the host gives.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppearanceProvider } from "../../kit/appearance";
import { freshAppData } from "../../model/defaults";
import { useAppStore } from "../../store/store";
import { UpdateHost } from "./UpdateHost";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const RECORD = { version: "0.9.8", currentVersion: "0.9.7", date: "2026-12-01", body: "Faster sync.\nFewer surprises.", rawJson: {} };

/** A reply the test settles by hand. */
interface Pending {
  settle(result: unknown): void;
}

/** The window's message handler: answers the check, holds each download open, records the commands. */
class FakeWindowHost {
  commands: string[] = [];
  checkReply: unknown = RECORD;
  downloads: Pending[] = [];
  handler = {
    postMessage: async ({ command }: { command: string }): Promise<{ json: string }> => {
      this.commands.push(command);
      if (command === "check_update") return { json: JSON.stringify(this.checkReply) };
      if (command === "download_and_install_update")
        return new Promise<{ json: string }>((resolve) => this.downloads.push({ settle: (result) => resolve({ json: JSON.stringify(result) }) }));
      return { json: "true" };
    },
  };
  emit(payload: unknown) {
    act(() => window.__kivoraEmit?.("updater-progress", payload));
  }
}

let root: Root;
let host: HTMLElement;
let native: FakeWindowHost;

beforeEach(() => {
  native = new FakeWindowHost();
  window.webkit = { messageHandlers: { kivora: native.handler } };
  useAppStore.setState({ isDataLoaded: false });
  host = document.body.appendChild(document.createElement("div"));
  root = createRoot(host);
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  delete window.webkit;
});

const flush = () => act(async () => new Promise((done) => setTimeout(done, 0)));

async function show(held = false) {
  await act(async () =>
    root.render(
      <AppearanceProvider value={{ theme: "dark", reduceMotion: true }}>
        <UpdateHost held={held} />
      </AppearanceProvider>,
    ),
  );
  await act(async () => useAppStore.setState({ isDataLoaded: true }));
  await flush();
}

const dialog = () => document.querySelector<HTMLElement>('[role="dialog"]');
const button = (name: string) => [...document.querySelectorAll("button")].find((b) => (b.getAttribute("aria-label") ?? b.textContent) === name);
const click = (name: string) => act(() => button(name)!.click());
const pressBackdrop = () => act(() => void dialog()!.parentElement!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
const pressEscape = () => act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })));
const pressTab = (shiftKey = false) =>
  act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", shiftKey, bubbles: true, cancelable: true })));
const until = async (condition: () => boolean) => {
  for (let i = 0; i < 50 && !condition(); i++) await flush();
  expect(condition()).toBe(true);
};

describe("the update dialog", () => {
  it("downloads with progress that nothing can close, then restarts", async () => {
    await show();
    expect(dialog()!.querySelector("h2")!.textContent).toBe("Kivora 0.9.8");
    expect(dialog()!.textContent).toContain("Update available");
    expect(dialog()!.querySelector(".update-notes")!.textContent).toBe(RECORD.body);
    expect(document.activeElement).toBe(button("Update and restart"));

    await click("Update and restart");
    expect(dialog()!.textContent).toContain("Downloading update…");
    expect(button("Close")).toBeUndefined();
    expect(button("Installing…")!.disabled).toBe(true);
    native.emit({ event: "Started", data: { contentLength: 1_000_000 } });
    native.emit({ event: "Progress", data: { chunkLength: 250_000 } });
    expect(dialog()!.querySelector('[role="status"]')!.textContent).toBe("Downloading update — 25%");
    expect(dialog()!.querySelector('[role="progressbar"]')!.getAttribute("aria-valuenow")).toBe("25");
    expect(document.activeElement).toBe(dialog()!.querySelector(".update-progress"));
    await pressTab();
    expect(document.activeElement).toBe(dialog()!.querySelector(".update-progress"));

    await pressBackdrop();
    await pressEscape();
    await flush();
    expect(dialog()).not.toBeNull();

    // A change made during the download is still waiting for its frame: it goes out before the restart.
    act(() => useAppStore.setState({ appData: freshAppData() }));
    native.downloads[0].settle(true);
    await until(() => native.commands.includes("restart_app"));
    expect(native.commands.filter((c) => c === "download_and_install_update")).toHaveLength(1);
    expect(native.commands.indexOf("write_data")).toBeGreaterThan(-1);
    expect(native.commands.indexOf("write_data")).toBeLessThan(native.commands.indexOf("restart_app"));
  });

  it("shows a failed signature check, and \"Try again\" starts a new download", async () => {
    await show();
    await click("Update and restart");
    native.emit({ event: "Started", data: { contentLength: 100 } });
    native.emit({ event: "Progress", data: { chunkLength: 80 } });
    native.downloads[0].settle({ error: "the update's signature does not verify" });
    await until(() => dialog()!.querySelector('[role="alert"]') !== null);
    expect(dialog()!.querySelector('[role="alert"]')!.textContent).toBe("the update's signature does not verify");
    expect(button("Close")).toBeUndefined();
    expect(document.activeElement).toBe(button("Try again"));
    // Tab goes round the dialog's two buttons.
    await pressTab();
    expect(document.activeElement).toBe(button("Dismiss"));
    await pressTab(true);
    expect(document.activeElement).toBe(button("Try again"));
    await pressBackdrop();
    expect(dialog()).not.toBeNull();

    await click("Try again");
    expect(native.downloads).toHaveLength(2);
    expect(dialog()!.querySelector('[role="status"]')!.textContent).toBe("Downloading update…");
    native.downloads[1].settle({ error: "" });
    await until(() => dialog()!.querySelector('[role="alert"]') !== null);
    expect(dialog()!.querySelector('[role="alert"]')!.textContent).toBe("Something went wrong installing the update.");
    expect(native.commands).not.toContain("restart_app");

    await click("Dismiss");
    await until(() => dialog() === null);
  });

  it("says the default text without notes and closes from the prompt by the backdrop, for this run", async () => {
    native.checkReply = { ...RECORD, body: null };
    await show();
    expect(dialog()!.querySelector(".update-notes")!.textContent).toBe("A new version of Kivora is ready to install.");
    await pressBackdrop();
    await until(() => dialog() === null);
    await act(async () => useAppStore.setState({ isDataLoaded: false }));
    await act(async () => useAppStore.setState({ isDataLoaded: true }));
    await flush();
    expect(native.commands.filter((c) => c === "check_update")).toHaveLength(1);
  });

  it("waits while another root dialog is open", async () => {
    await show(true);
    expect(native.commands).toContain("check_update");
    expect(dialog()).toBeNull();
    await show(false);
    expect(dialog()).not.toBeNull();
  });

  it.each([
    [{ error: "no valid public key is configured" }, "no valid public key is configured"],
    [null, null],
  ])("shows nothing when the check answers %j", async (reply, logged) => {
    const log = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    native.checkReply = reply;
    await show();
    expect(dialog()).toBeNull();
    expect(log.mock.calls).toEqual(logged === null ? [] : [["Update check failed:", logged]]);
    log.mockRestore();
  });
});
