import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { downloadFileName, waitForDownloadReport } from "./download";

// A stand-in for `listen` that records subscriptions and delivers events to them.
function eventBus() {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  return {
    subscribe(event: string, handler: (payload: unknown) => void) {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return () => void handlers.get(event)!.delete(handler);
    },
    emit(event: string, payload: unknown) {
      for (const handler of [...(handlers.get(event) ?? [])]) handler(payload);
    },
    listening: () => [...handlers.values()].reduce((count, set) => count + set.size, 0),
  };
}

const URL_A = "blob:kivora-app://app/a";
const URL_B = "blob:kivora-app://app/b";

describe("download reports", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("resolves with the report on its own address only, then stops listening", async () => {
    const bus = eventBus();
    const first = waitForDownloadReport(URL_A, bus.subscribe, 30_000);
    const second = waitForDownloadReport(URL_B, bus.subscribe, 30_000);
    expect(bus.listening()).toBe(4);
    // Same name, other address: the report of another download of "Deck.kivora".
    bus.emit("download-finished", { name: "Deck.kivora", url: URL_B, path: "/home/u/Downloads/Deck (1).kivora" });
    bus.emit("download-failed", { name: "Deck.kivora", url: URL_A, error: "No space left on device" });
    bus.emit("download-finished", { name: "Deck.kivora", url: URL_A, path: "/late" });
    bus.emit("download-finished", null);
    await expect(second).resolves.toEqual({ ok: true, path: "/home/u/Downloads/Deck (1).kivora" });
    await expect(first).resolves.toEqual({ ok: false, error: "No space left on device" });
    expect(bus.listening()).toBe(0);
  });

  it("counts a download the window never reports as failed", async () => {
    const bus = eventBus();
    const result = waitForDownloadReport(URL_A, bus.subscribe, 30_000);
    vi.advanceTimersByTime(29_999);
    bus.emit("download-finished", { url: URL_B, path: "/x" });
    vi.advanceTimersByTime(1);
    await expect(result).resolves.toEqual({ ok: false, error: "The download did not finish in time" });
    expect(bus.listening()).toBe(0);
  });
});

describe("download file names", () => {
  it.each([
    ["Spanish-2024-05-01.csv", "Spanish-2024-05-01.csv"],
    ["Bio/Chem.kivora", "Bio_Chem.kivora"],
    ["a\\b\tc\nd.tsv", "a_b_c_d.tsv"],
    ['Ünïcødé "quoted" ✓.kivora', 'Ünïcødé "quoted" ✓.kivora'],
  ])("%j is asked for as %j", (name, expected) => {
    expect(downloadFileName(name)).toBe(expected);
  });
});
