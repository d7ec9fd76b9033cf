// Replacing the data file from the store: a restored backup is loaded and the
// old document never saved over it; a damaged file is never written before the
// user chose what to do with it.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAppStore } from "./store";
import { type FakeHost, installFakes } from "./test-support";

vi.mock("../platform/native", async () => (await import("./test-support")).fakeNative);

let fake: FakeHost;
beforeEach(() => {
  fake = installFakes().host;
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const doc = (name: string) => JSON.stringify({ decks: [{ id: name, name, cards: [] }], settings: { hasCompletedOnboarding: true }, stats: {} });

describe("restoring a backup", () => {
  it("lands the saves already made, then loads the copy and never saves the old document", async () => {
    fake.file = doc("current");
    fake.copies.set("old", doc("restored"));
    const store = createAppStore();
    await store.getState().loadData();
    store.getState().updateSettings({ dailyGoal: 42 });
    fake.holdReplies = true;
    const restoring = store.getState().restoreBackup("old");
    // A change made while the restore waits is not saved over the copy.
    store.getState().updateSettings({ dailyGoal: 7 });
    await vi.waitFor(() => expect(fake.unanswered).toBeGreaterThan(0));
    fake.holdReplies = false;
    fake.release();
    await vi.waitFor(() => expect(fake.count("restore_backup")).toBe(1));
    fake.release();
    await expect(restoring).resolves.toEqual({ ok: true });
    await new Promise((resolve) => setTimeout(resolve, 20));

    const commands = fake.calls.map((call) => call.command);
    expect(commands.indexOf("write_data")).toBeLessThan(commands.indexOf("restore_backup"));
    expect(commands.slice(commands.indexOf("restore_backup"))).toEqual(["restore_backup", "read_data"]);
    expect(JSON.parse(fake.copies.get("copy-1")!).settings.dailyGoal).toBe(42);
    expect(store.getState().appData!.decks[0].name).toBe("restored");
    expect(JSON.parse(fake.file!).decks[0].name).toBe("restored");
  });

  it("reports the host's refusal and keeps the document", async () => {
    fake.file = doc("current");
    const store = createAppStore();
    await store.getState().loadData();
    const outcome = await store.getState().restoreBackup("../kivora-data.json");
    expect(outcome).toEqual({ ok: false, error: "there is no backup called ../kivora-data.json" });
    expect(store.getState().appData!.decks[0].name).toBe("current");
  });
});

describe("a data file that cannot be loaded", () => {
  it.each([
    { name: "unparseable", file: "{oops", readError: null },
    { name: "unreadable", file: null, readError: "the data file is not valid UTF-8 text" },
  ])("is never written until the user chose ($name)", async ({ file, readError }) => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    fake.file = file;
    fake.readError = readError;
    const store = createAppStore();
    await expect(store.getState().loadData()).rejects.toThrow();
    expect(store.getState().dataFileProblem).toMatch(/data file/);
    store.getState().updateSettings({ dailyGoal: 3 });
    store.getState().saveData();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(fake.count("write_data")).toBe(0);

    fake.copies.set("good", doc("good"));
    await expect(store.getState().restoreBackup("good")).resolves.toEqual({ ok: true });
    expect(fake.setAside).toEqual([file ?? "(unreadable)"]);
    expect(store.getState().dataFileProblem).toBeNull();
    expect(store.getState().appData!.decks[0].name).toBe("good");
  });

  it("starts empty only after moving the damaged file aside", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    fake.file = "{oops";
    const store = createAppStore();
    await expect(store.getState().loadData()).rejects.toThrow();
    await expect(store.getState().startWithEmptyData()).resolves.toEqual({ ok: true });
    expect(fake.setAside).toEqual(["{oops"]);
    expect(store.getState().appData!.decks).toEqual([]);
    expect(fake.file).toBeNull();
  });
});
