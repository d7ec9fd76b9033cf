import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { freshAppData } from "../model/defaults";
import { afterNextPaint, createPersistence, type Scheduler } from "./persistence";
import { createAppStore } from "./store";
import { FakeHost, installFakes } from "./test-support";
import type { AppData } from "../model/types";

vi.mock("../platform/native", async () => (await import("./test-support")).fakeNative);

let fake: FakeHost;

beforeEach(() => {
  fake = installFakes().host;
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** A scheduler whose tasks run only when the test says the frame has been painted. */
function manualFrames() {
  const tasks = new Set<() => void>();
  const schedule: Scheduler = (task) => {
    tasks.add(task);
    return () => tasks.delete(task);
  };
  const paint = () => {
    const due = [...tasks];
    tasks.clear();
    due.forEach((task) => task());
  };
  return { schedule, paint, get waiting() { return tasks.size; } };
}

/** Lets pending promise callbacks and the fake host's reply turn run. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 5));

function documentNumber(n: number): AppData {
  const data = freshAppData();
  data.settings.dailyGoal = n;
  return data;
}

const goals = () => fake.written().map((doc) => (doc as AppData).settings.dailyGoal);

describe("persistence: coalescing and order", () => {
  it("writes many saves made before the paint once, with the newest document", async () => {
    const frames = manualFrames();
    const persistence = createPersistence({ call: fake.invoke, schedule: frames.schedule, closing: null });
    for (let n = 1; n <= 50; n++) persistence.save(documentNumber(n));
    expect(fake.count("write_data")).toBe(0);
    expect(frames.waiting).toBe(1);
    frames.paint();
    await settle();
    expect(goals()).toEqual([50]);
  });

  it("keeps one write in flight on a slow host, skipping documents superseded while it runs", async () => {
    const frames = manualFrames();
    fake.holdReplies = true;
    const persistence = createPersistence({ call: fake.invoke, schedule: frames.schedule, closing: null });
    persistence.save(documentNumber(1));
    frames.paint();
    expect(goals()).toEqual([1]);
    for (let n = 2; n <= 5; n++) persistence.save(documentNumber(n));
    frames.paint();
    await settle();
    expect(goals()).toEqual([1]);
    fake.release();
    await settle();
    frames.paint();
    expect(goals()).toEqual([1, 5]);
    persistence.save(documentNumber(6));
    fake.release();
    await settle();
    frames.paint();
    fake.release();
    await persistence.drain();
    expect(goals()).toEqual([1, 5, 6]);
    expect(JSON.parse(fake.file!).settings.dailyGoal).toBe(6);
  });

  it("sends documents in the order they were made under any interleaving of saves, paints and replies", async () => {
    // A small deterministic generator, so that a failure can be replayed.
    let seed = 7;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
    for (let round = 0; round < 20; round++) {
      fake = new FakeHost();
      fake.holdReplies = true;
      const frames = manualFrames();
      const persistence = createPersistence({ call: fake.invoke, schedule: frames.schedule, closing: null });
      let made = 0;
      let mostInFlight = 0;
      for (let step = 0; step < 40; step++) {
        const roll = random();
        if (roll < 0.5) persistence.save(documentNumber(++made));
        else if (roll < 0.75) frames.paint();
        else fake.release(1);
        await Promise.resolve();
        mostInFlight = Math.max(mostInFlight, fake.unanswered);
      }
      fake.holdReplies = false;
      fake.release();
      await persistence.drain();
      const sent = goals();
      expect(sent).toEqual([...sent].sort((a, b) => a - b));
      expect(new Set(sent).size).toBe(sent.length);
      if (made > 0) expect(sent.at(-1)).toBe(made);
      expect(mostInFlight).toBeLessThanOrEqual(1);
    }
  });

  it("waits for the paint and then a macrotask before serialising", () => {
    vi.useFakeTimers();
    const frames: Array<() => void> = [];
    vi.stubGlobal("requestAnimationFrame", (callback: () => void) => frames.push(callback));
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    const task = vi.fn();
    afterNextPaint(task);
    vi.advanceTimersByTime(100);
    expect(task).not.toHaveBeenCalled();
    frames.shift()!();
    expect(task).not.toHaveBeenCalled();
    vi.advanceTimersByTime(0);
    expect(task).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(task).toHaveBeenCalledTimes(1);
  });

  it("still runs when no frame comes (a hidden window paints none), and not after being cancelled", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestAnimationFrame", () => 1);
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    const task = vi.fn();
    afterNextPaint(task);
    const cancelled = vi.fn();
    afterNextPaint(cancelled)();
    vi.advanceTimersByTime(1000);
    expect(task).toHaveBeenCalledTimes(1);
    expect(cancelled).not.toHaveBeenCalled();
  });
});

describe("persistence: closing the window", () => {
  it.each(["pagehide", "beforeunload"])("%s sends the queued document at once, even with a write in flight", async (event) => {
    const frames = manualFrames();
    const closing = new EventTarget();
    fake.holdReplies = true;
    const persistence = createPersistence({ call: fake.invoke, schedule: frames.schedule, closing });
    persistence.save(documentNumber(1));
    frames.paint();
    persistence.save(documentNumber(2));
    persistence.save(documentNumber(3));
    closing.dispatchEvent(new Event(event));
    expect(goals()).toEqual([1, 3]);
    expect(fake.file).toBe(JSON.stringify(documentNumber(3)));
    // Nothing is left to send once the replies come.
    fake.release();
    await settle();
    frames.paint();
    closing.dispatchEvent(new Event(event));
    await settle();
    expect(goals()).toEqual([1, 3]);
  });

  it("flushes the store's last change when the window closes before the paint", async () => {
    const closing = new EventTarget();
    const frames = manualFrames();
    fake.file = JSON.stringify({ decks: [], settings: { hasCompletedOnboarding: true } });
    const store = createAppStore({ schedule: frames.schedule, closing });
    await store.getState().loadData();
    store.getState().updateSettings({ dailyGoal: 9 });
    closing.dispatchEvent(new Event("pagehide"));
    expect(goals()).toEqual([9]);
  });
});

describe("persistence: deleting the data file", () => {
  it("deletes after the write in flight and never writes the old document afterwards", async () => {
    const frames = manualFrames();
    fake.file = JSON.stringify({ decks: [], settings: { hasCompletedOnboarding: true, theme: "light" } });
    const store = createAppStore({ schedule: frames.schedule, closing: null });
    await store.getState().loadData();
    fake.holdReplies = true;
    store.getState().updateSettings({ dailyGoal: 1 });
    frames.paint();
    store.getState().updateSettings({ dailyGoal: 2 });
    const deleted = store.getState().deleteDataFile();
    fake.release();
    await settle();
    frames.paint();
    fake.release();
    await expect(deleted).resolves.toBe(true);
    frames.paint();
    await settle();
    expect(fake.calls.map((c) => c.command)).toEqual(["read_data", "write_data", "delete_data"]);
    expect(fake.file).toBeNull();
    const data = store.getState().appData!;
    expect(data.decks).toEqual([]);
    expect(data.settings.theme).toBe("light");
    expect(data.settings.dailyGoal).not.toBe(2);
  });
});
