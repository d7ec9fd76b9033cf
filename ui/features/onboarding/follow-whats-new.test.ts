import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { freshAppData } from "../../model/defaults";
import type { ChangeLogEntry } from "../../model/whats-new";
import { createAppStore } from "../../store/store";
import { followWhatsNew } from "./follow-whats-new";

const LOG: ChangeLogEntry[] = [{ version: "Beta - v0.9.7", date: "2026-09-21", changes: [] }];

function setUp(lastSeen: string | null = null) {
  const store = createAppStore({ call: async () => true, schedule: () => () => undefined, closing: null });
  const opened: number[] = [];
  const waits: [number, boolean][] = [];
  const stop = followWhatsNew(store, {
    log: LOG,
    lastSeen: () => lastSeen,
    open: () => void opened.push(Date.now()),
    waiting: (isWaiting) => void waits.push([Date.now(), isWaiting]),
  });
  return {
    opened,
    waits,
    stop,
    load: () => store.setState({ appData: freshAppData(), isDataLoaded: true }),
    signIn: (id = "u1") => store.getState().setUser({ id, email: `${id}@example.test` }),
    signOut: () => store.getState().setUser(null),
  };
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("what's-new opening by itself", () => {
  it("opens one second after sign-in with the document loaded, and not before", () => {
    const { opened, load, signIn } = setUp();
    load();
    vi.advanceTimersByTime(5000);
    expect(opened).toEqual([]);
    signIn();
    vi.advanceTimersByTime(999);
    expect(opened).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(opened).toEqual([6000]);
  });

  it("waits for the document when the user comes first", () => {
    const { opened, load, signIn } = setUp();
    signIn();
    vi.advanceTimersByTime(3000);
    expect(opened).toEqual([]);
    load();
    vi.advanceTimersByTime(1000);
    expect(opened).toEqual([4000]);
  });

  it("drops the wait when the user changes during it and starts over", () => {
    const { opened, waits, load, signIn, signOut } = setUp();
    load();
    signIn();
    vi.advanceTimersByTime(600);
    signOut();
    vi.advanceTimersByTime(2000);
    expect(opened).toEqual([]);
    signIn("u2");
    vi.advanceTimersByTime(600);
    signIn("u3");
    vi.advanceTimersByTime(999);
    expect(opened).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(opened).toEqual([4200]);
    // Each wait is announced, and so is its end, whether dropped or ended by opening.
    expect(waits).toEqual([
      [0, true],
      [600, false],
      [2600, true],
      [3200, false],
      [3200, true],
      [4200, false],
    ]);
  });

  it("does not restart for a refreshed record of the same user", () => {
    const { opened, load, signIn } = setUp();
    load();
    signIn();
    vi.advanceTimersByTime(600);
    signIn();
    vi.advanceTimersByTime(400);
    expect(opened).toEqual([1000]);
  });

  it("stays shut when the newest notes were closed before, and after it is stopped", () => {
    const seen = setUp("Beta - v0.9.7");
    seen.load();
    seen.signIn();
    vi.advanceTimersByTime(5000);
    expect(seen.opened).toEqual([]);

    const stopped = setUp();
    stopped.load();
    stopped.signIn();
    stopped.stop();
    vi.advanceTimersByTime(5000);
    expect(stopped.opened).toEqual([]);
  });
});
