import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { todayKey, yesterdayKey } from "../model/dates";
import { MIGRATION_DEFERRED_MESSAGE } from "./load";
import { createAppStore, findDeck } from "./store";
import { type FakeHost, type MapStorage, installFakes } from "./test-support";
import type { AppData } from "../model/types";

vi.mock("../platform/native", async () => (await import("./test-support")).fakeNative);

// A fixed local noon keeps today and yesterday away from midnight.
const NOW = new Date(2026, 2, 18, 12, 0, 0);
const DAY = 86_400_000;

let fake: FakeHost;
let storage: MapStorage;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(NOW);
  ({ host: fake, storage } = installFakes());
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function loadFrom(file: unknown): Promise<{ data: AppData; store: ReturnType<typeof createAppStore> }> {
  fake.file = typeof file === "string" || file === null ? file : JSON.stringify(file);
  const store = createAppStore();
  await store.getState().loadData();
  return { data: store.getState().appData!, store };
}

function card(extra: Record<string, unknown> = {}) {
  return {
    id: crypto.randomUUID(), type: "basic", front: "f", back: "b", tags: [], createdAt: "2026-01-01T00:00:00.000Z",
    due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], ...extra,
  };
}

function deck(cards: unknown[], extra: Record<string, unknown> = {}) {
  return {
    id: crypto.randomUUID(), name: "Deck", emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0", cards,
    createdAt: "2026-01-01T00:00:00.000Z", lastStudied: null, streak: 0, ...extra,
  };
}

describe("loadData: fresh start", () => {
  it.each([
    { file: null, theme: null, expected: "dark" },
    { file: "", theme: "light", expected: "light" },
    { file: null, theme: "dark", expected: "dark" },
    { file: null, theme: "sepia", expected: "dark" },
  ])("file $file with kivora-theme $theme gives theme $expected and writes nothing", async ({ file, theme, expected }) => {
    if (theme !== null) storage.setItem("kivora-theme", theme);
    const { data, store } = await loadFrom(file);
    expect(Object.keys(data).sort()).toEqual(["decks", "settings", "stats"]);
    expect(Object.keys(data.settings)).toHaveLength(13);
    expect(data.settings).not.toHaveProperty("decksView");
    expect(data.settings).not.toHaveProperty("statsRange");
    expect(data.settings.theme).toBe(expected);
    expect(data.settings.hasCompletedOnboarding).toBe(false);
    expect(data.stats).toEqual({
      xp: 0, level: 1, totalXp: 0, streak: 0, longestStreak: 0, totalReviewed: 0, dailyHistory: {}, lastStudyDate: null,
    });
    expect(store.getState().isDataLoaded).toBe(true);
    expect(fake.count("write_data")).toBe(0);
  });

  it("gives every fresh document its own arrays and objects", async () => {
    const first = (await loadFrom(null)).data;
    const second = (await loadFrom(null)).data;
    first.decks.push(deck([]) as never);
    first.stats.dailyHistory["2026-03-18"] = { cardsReviewed: 1, xpGained: 0, correctCount: 0, totalCount: 1 };
    first.settings.dailyGoal = 3;
    expect(second.decks).toEqual([]);
    expect(second.stats.dailyHistory).toEqual({});
    expect(second.settings.dailyGoal).toBe(200);
  });

  it("starts fresh when local storage itself throws", async () => {
    vi.stubGlobal("localStorage", {
      getItem: () => {
        throw new Error("denied");
      },
    });
    const { data } = await loadFrom(null);
    expect(data.settings.theme).toBe("dark");
  });
});

describe("loadData: upgrades of older documents", () => {
  it.each([
    { stats: { level: 3, xp: 40 }, totalXp: 340 },
    { stats: { level: 3, xp: 40, totalXp: 0 }, totalXp: 340 },
    { stats: { level: 0, xp: 25 }, totalXp: 25 },
    { stats: { xp: 70 }, totalXp: 70 },
    { stats: { level: 5, xp: 10, totalXp: 1234 }, totalXp: 1234 },
  ])("stats $stats load with totalXp $totalXp", async ({ stats, totalXp }) => {
    const { data } = await loadFrom({ decks: [], settings: {}, stats });
    expect(data.stats.totalXp).toBe(totalXp);
  });

  it("turns numeric history values into entries that count reviews but not accuracy, and keeps real entries", async () => {
    const entry = { cardsReviewed: 4, xpGained: 30, correctCount: 3, totalCount: 4 };
    const { data } = await loadFrom({ stats: { dailyHistory: { "2026-03-01": 12, "2026-03-02": entry } } });
    expect(data.stats.dailyHistory).toEqual({
      "2026-03-01": { cardsReviewed: 12, xpGained: 0, correctCount: 0, totalCount: 0 },
      "2026-03-02": entry,
    });
  });

  it("retires old settings and card members", async () => {
    const { data } = await loadFrom({
      decks: [deck([card({ sm2Reps: 4, correctCount: "3" }), card({ correctCount: undefined })])],
      settings: { density: "compact", algorithm: "sm2", startingEase: 2.5, intervalModifier: 1, flipStyle: "flip", defaultStudyMode: "smart" },
    });
    const settings = data.settings as unknown as Record<string, unknown>;
    for (const key of ["density", "algorithm", "startingEase", "intervalModifier"]) expect(settings).not.toHaveProperty(key);
    expect(settings.flipStyle).toBe("horizontal");
    expect(settings.defaultStudyMode).toBe("classic");
    expect(data.decks[0].cards.map((c) => c.correctCount)).toEqual([0, 0]);
    expect(data.decks[0].cards[0]).not.toHaveProperty("sm2Reps");
  });

  it.each(["type-plus", "smart"])("maps the study mode %s to classic and keeps the others", async (mode) => {
    expect((await loadFrom({ settings: { defaultStudyMode: mode } })).data.settings.defaultStudyMode).toBe("classic");
    expect((await loadFrom({ settings: { defaultStudyMode: "speed" } })).data.settings.defaultStudyMode).toBe("speed");
  });
});

describe("loadData: streaks", () => {
  const daysAgo = (n: number) => new Date(NOW.getTime() - n * DAY);
  it.each([
    { lastStudyDate: todayKey(NOW), streak: 5 },
    { lastStudyDate: yesterdayKey(NOW), streak: 5 },
    { lastStudyDate: todayKey(daysAgo(2)), streak: 0 },
    { lastStudyDate: null, streak: 0 },
    { lastStudyDate: undefined, streak: 0 },
  ])("lastStudyDate $lastStudyDate with streak 5 keeps streak $streak", async ({ lastStudyDate, streak }) => {
    const { data } = await loadFrom({ stats: { streak: 5, longestStreak: 9, lastStudyDate } });
    expect(data.stats.streak).toBe(streak);
    expect(data.stats.longestStreak).toBe(9);
  });

  it.each([
    { lastStudied: String(NOW.getTime() - 60_000), streak: 3 },
    { lastStudied: String(daysAgo(1).getTime()), streak: 3 },
    { lastStudied: String(daysAgo(2).getTime()), streak: 0 },
    { lastStudied: "not a number", streak: 0 },
    { lastStudied: null, streak: 3 },
    { lastStudied: "", streak: 3 },
  ])("a deck last studied at $lastStudied keeps streak $streak", async ({ lastStudied, streak }) => {
    const { data } = await loadFrom({ decks: [deck([], { lastStudied, streak: 3 })] });
    expect(data.decks[0].streak).toBe(streak);
  });

  it("keeps streak resets in memory until the next save", async () => {
    const { store } = await loadFrom({ settings: { hasCompletedOnboarding: true }, stats: { streak: 4, lastStudyDate: "2020-01-01" } });
    expect(fake.count("write_data")).toBe(0);
    store.getState().saveData();
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(1));
    expect(JSON.parse(fake.file!).stats.streak).toBe(0);
  });
});

describe("loadData: FSRS upgrade of SM-2 cards", () => {
  const sm2Deck = () =>
    deck([
      card({ reps: 3, interval: 10, ease: 2.5 }),
      card({ reps: 3, interval: 10, ease: 1.3 }),
      card({ reps: 1, interval: 0, ease: 2.5 }),
      card({ reps: 7, interval: 40, ease: 3.6 }),
      card({ reps: 2, interval: undefined, ease: undefined }),
      card({ reps: 0, interval: 10, ease: 1.3 }),
      card({ reps: 4, interval: 9, ease: 2.1, stability: 12.5, fsrsDifficulty: 6.2 }),
    ]);

  it("backs up the text as read, upgrades the reviewed cards and writes once", async () => {
    const text = JSON.stringify({ decks: [sm2Deck()], settings: { hasCompletedOnboarding: true } });
    const { data } = await loadFrom(text);
    expect(fake.backup).toBe(text);
    const figures = data.decks[0].cards.map((c) => [c.stability, c.fsrsDifficulty]);
    expect(figures).toEqual([[10, 5], [10, 10], [0.001, 5], [40, 1], [0.001, 5], [undefined, undefined], [12.5, 6.2]]);
    expect(data.decks[0].cards[0].ease).toBe(2.5);
    expect(data.decks[0].cards[0].interval).toBe(10);
    expect(fake.count("write_data")).toBe(1);
    expect(fake.calls.map((c) => c.command)).toEqual(["read_data", "backup_pre_migration_data", "write_data"]);
    expect(JSON.parse(fake.file!)).toEqual(JSON.parse(JSON.stringify(data)));
  });

  it("postpones the upgrade and writes nothing when the backup is refused", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    fake.backup = "an earlier backup";
    const text = JSON.stringify({ decks: [sm2Deck()], stats: { level: 2, xp: 5 } });
    const { data } = await loadFrom(text);
    expect(data.decks[0].cards[0]).not.toHaveProperty("stability");
    expect(data.decks[0].cards[0]).not.toHaveProperty("fsrsDifficulty");
    expect(data.stats.totalXp).toBe(105);
    expect(data.settings.hasCompletedOnboarding).toBe(true);
    expect(fake.count("write_data")).toBe(0);
    expect(fake.file).toBe(text);
    expect(fake.backup).toBe("an earlier backup");
    expect(warn).toHaveBeenCalledWith(MIGRATION_DEFERRED_MESSAGE);
  });

  it("treats a failing backup call as refused", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const text = JSON.stringify({ decks: [deck([card({ reps: 2, interval: 3 })])] });
    fake.file = text;
    const store = createAppStore();
    const realInvoke = fake.invoke.getMockImplementation()!;
    fake.invoke.mockImplementation(async (command, args) => {
      if (command === "backup_pre_migration_data") throw new Error("bridge down");
      return realInvoke(command, args);
    });
    await store.getState().loadData();
    expect(store.getState().appData!.decks[0].cards[0].stability).toBeUndefined();
    expect(fake.count("write_data")).toBe(0);
  });

  it("still loads when the upgrade's write fails", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    fake.writable = true;
    const text = JSON.stringify({ decks: [deck([card({ reps: 2, interval: 3 })])] });
    fake.file = text;
    const store = createAppStore();
    const realInvoke = fake.invoke.getMockImplementation()!;
    fake.invoke.mockImplementation(async (command, args) => {
      if (command === "write_data") throw new Error("bridge down");
      return realInvoke(command, args);
    });
    await store.getState().loadData();
    expect(store.getState().appData!.decks[0].cards[0].stability).toBe(3);
    expect(store.getState().isDataLoaded).toBe(true);
  });
});

describe("loadData: onboarding flag", () => {
  it.each([
    { doc: { decks: [deck([])] }, flag: true, writes: 1 },
    { doc: { stats: { totalReviewed: 3 } }, flag: true, writes: 1 },
    { doc: { stats: { dailyHistory: { "2026-03-01": 2 } } }, flag: true, writes: 1 },
    { doc: { decks: [], stats: { totalReviewed: 0, dailyHistory: {} } }, flag: false, writes: 0 },
    { doc: {}, flag: false, writes: 0 },
    { doc: { decks: [deck([])], settings: { hasCompletedOnboarding: false } }, flag: false, writes: 0 },
  ])("$doc sets the flag to $flag with $writes write(s)", async ({ doc, flag, writes }) => {
    const { data } = await loadFrom(doc);
    expect(data.settings.hasCompletedOnboarding).toBe(flag);
    expect(fake.count("write_data")).toBe(writes);
    if (writes) expect(JSON.parse(fake.file!).settings.hasCompletedOnboarding).toBe(true);
    else expect(JSON.parse(fake.file!).settings?.hasCompletedOnboarding).toBe((doc as { settings?: { hasCompletedOnboarding?: boolean } }).settings?.hasCompletedOnboarding);
  });
});

describe("loadData: members the program does not know", () => {
  it("keeps them at every level through load and save", async () => {
    const doc = {
      version: "0.9.6",
      extra: { nested: [1, 2, { deep: true }] },
      decks: [
        deck([card({ reps: 2, interval: 4, hint: "mnemonic", media: { kind: "audio" } })], { pinned: true, folder: "Biology" }),
        deck([card({ customField: null })], { notADeckField: [1] }),
      ],
      settings: { hasCompletedOnboarding: true, futureToggle: "on", decksView: "grid" },
      stats: { level: 2, xp: 10, totalXp: 110, weeklyGoal: 50, dailyHistory: { "2026-03-01": { cardsReviewed: 1, xpGained: 2, correctCount: 1, totalCount: 1, focusMs: 9000 } } },
    };
    const { store } = await loadFrom(doc);
    store.getState().saveData();
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(2));
    const saved = JSON.parse(fake.file!);
    expect(saved.version).toBe("0.9.6");
    expect(saved.extra).toEqual(doc.extra);
    expect(saved.decks[0].pinned).toBe(true);
    expect(saved.decks[0].folder).toBe("Biology");
    expect(saved.decks[0].cards[0].hint).toBe("mnemonic");
    expect(saved.decks[0].cards[0].media).toEqual({ kind: "audio" });
    expect(saved.decks[1].notADeckField).toEqual([1]);
    expect(saved.decks[1].cards[0]).toHaveProperty("customField", null);
    expect(saved.settings.futureToggle).toBe("on");
    expect(saved.settings.decksView).toBe("grid");
    expect(saved.stats.weeklyGoal).toBe(50);
    expect(saved.stats.dailyHistory["2026-03-01"].focusMs).toBe(9000);
  });

  it("writes a saved document as compact JSON", async () => {
    const { store } = await loadFrom({ settings: { hasCompletedOnboarding: true } });
    store.getState().saveData();
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(1));
    expect(fake.file).not.toMatch(/\n/);
    expect(fake.file).toBe(JSON.stringify(store.getState().appData));
  });
});

describe("loadData: concurrency", () => {
  it("shares one load between concurrent callers", async () => {
    fake.file = JSON.stringify({ decks: [deck([card({ reps: 3, interval: 2 })])] });
    const store = createAppStore();
    const { loadData } = store.getState();
    await Promise.all([loadData(), loadData(), loadData()]);
    expect(fake.count("read_data")).toBe(1);
    expect(fake.count("backup_pre_migration_data")).toBe(1);
    expect(fake.count("write_data")).toBe(1);
    await loadData();
    expect(fake.calls).toHaveLength(3);
  });

  it("sets appData and isDataLoaded in one change", async () => {
    fake.file = JSON.stringify({});
    const store = createAppStore();
    const seen: Array<[boolean, boolean]> = [];
    store.subscribe((state) => seen.push([state.appData !== null, state.isDataLoaded]));
    await store.getState().loadData();
    expect(seen).toEqual([[true, true]]);
  });
});

describe("loadData: unreadable documents are never overwritten", () => {
  it.each([
    { name: "not JSON", file: "{\"decks\": [", readError: null },
    { name: "truncated", file: "{\"decks\":[{\"id\":\"x\",\"cards\":[{\"reps\":3}]}", readError: null },
    { name: "JSON that is not an object", file: "[1,2,3]", readError: null },
    { name: "the JSON literal null", file: "null", readError: null },
    { name: "unreadable", file: "{}", readError: "invalid UTF-8" },
  ])("a file that is $name fails the load and is left alone", async ({ file, readError }) => {
    fake.file = file;
    fake.readError = readError;
    const store = createAppStore();
    await expect(store.getState().loadData()).rejects.toThrow();
    const state = store.getState();
    expect(state.appData).toBeNull();
    expect(state.isDataLoaded).toBe(false);
    state.saveData();
    state.updateSettings({ theme: "light" });
    state.resetData();
    await new Promise((resolve) => setTimeout(resolve, 5));
    expect(fake.calls.map((c) => c.command)).toEqual(["read_data"]);
    expect(fake.file).toBe(file);
  });

  it("can load again after a failed load", async () => {
    fake.readError = "busy";
    const store = createAppStore();
    await expect(store.getState().loadData()).rejects.toThrow();
    fake.readError = null;
    fake.file = JSON.stringify({ settings: { dailyGoal: 42 } });
    await store.getState().loadData();
    expect(store.getState().appData!.settings.dailyGoal).toBe(42);
  });
});

describe("saving", () => {
  it("publishes a new top-level object at once and writes the document after the paint", async () => {
    const { store, data } = await loadFrom({ decks: [deck([])], settings: { hasCompletedOnboarding: true } });
    data.decks[0].name = "Renamed";
    store.getState().saveData();
    const next = store.getState().appData!;
    expect(next).not.toBe(data);
    expect(next.decks).toBe(data.decks);
    expect(fake.count("write_data")).toBe(0);
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(1));
    expect(JSON.parse(fake.file!).decks[0].name).toBe("Renamed");
  });

  it("writes the whole document again after a failed write", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { store } = await loadFrom({ settings: { hasCompletedOnboarding: true } });
    const { updateSettings } = store.getState();
    fake.writable = false;
    updateSettings({ dailyGoal: 10 });
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(1));
    fake.writable = true;
    updateSettings({ newCardsPerDay: 5 });
    await vi.waitFor(() => expect(fake.count("write_data")).toBe(2));
    expect(JSON.parse(fake.file!).settings).toMatchObject({ dailyGoal: 10, newCardsPerDay: 5 });
  });

  it("does not let a rejected write escape", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { store } = await loadFrom(null);
    fake.invoke.mockRejectedValueOnce(new Error("bridge gone"));
    store.getState().saveData();
    await vi.waitFor(() => expect(warn).toHaveBeenCalled());
  });

  it("resets decks and stats but keeps the settings", async () => {
    const { store } = await loadFrom({
      decks: [deck([card()])],
      settings: { hasCompletedOnboarding: true, dailyGoal: 77 },
      stats: { level: 4, xp: 1, totalXp: 601, totalReviewed: 80, dailyHistory: { "2026-03-17": 3 } },
    });
    store.getState().resetData();
    const data = store.getState().appData!;
    expect(data.decks).toEqual([]);
    expect(data.stats).toEqual({
      xp: 0, level: 1, totalXp: 0, streak: 0, longestStreak: 0, totalReviewed: 0, dailyHistory: {}, lastStudyDate: null,
    });
    expect(data.settings.dailyGoal).toBe(77);
    await vi.waitFor(() => expect(JSON.parse(fake.file!).decks).toEqual([]));
    expect(JSON.parse(fake.file!).settings.dailyGoal).toBe(77);
  });

  it("discards the document in memory without writing, keeping only the theme", async () => {
    const { store } = await loadFrom({
      decks: [deck([card()])],
      settings: { hasCompletedOnboarding: true, theme: "light", dailyGoal: 77 },
      stats: { totalReviewed: 80 },
    });
    const before = fake.file;
    store.getState().setCurrentDeckId(store.getState().appData!.decks[0]!.id);
    store.getState().discardDocument();
    const state = store.getState();
    expect(state.appData!.decks).toEqual([]);
    expect(state.appData!.settings.theme).toBe("light");
    expect(state.appData!.settings.dailyGoal).not.toBe(77);
    expect(state.currentDeckId).toBeNull();
    expect(fake.file).toBe(before);
    state.saveData();
    await vi.waitFor(() => expect(JSON.parse(fake.file!).decks).toEqual([]));
  });
});

describe("changes make new objects", () => {
  function deepFreeze<T>(value: T): T {
    if (value && typeof value === "object" && !Object.isFrozen(value)) {
      Object.freeze(value);
      for (const member of Object.values(value)) deepFreeze(member);
    }
    return value;
  }

  it("keeps a deck's identity, and its selector quiet, when another deck or the settings change", async () => {
    const { store, data } = await loadFrom({ decks: [deck([card()]), deck([card()])], settings: { hasCompletedOnboarding: true } });
    const [first, second] = data.decks;
    const firstChanged = vi.fn();
    const secondChanged = vi.fn();
    store.subscribe((s) => findDeck(s.appData, first.id), firstChanged);
    store.subscribe((s) => findDeck(s.appData, second.id), secondChanged);
    store.getState().updateDocument((doc) => ({
      ...doc,
      decks: doc.decks.map((d) => (d.id === second.id ? { ...d, name: "Second" } : d)),
    }));
    store.getState().updateSettings({ dailyGoal: 5 });
    store.getState().saveData();
    expect(firstChanged).not.toHaveBeenCalled();
    expect(secondChanged).toHaveBeenCalledTimes(1);
    expect(findDeck(store.getState().appData, first.id)).toBe(first);
    expect(findDeck(store.getState().appData, second.id)!.name).toBe("Second");
    expect(second.name).toBe("Deck");
  });

  it("never changes an earlier state object or anything it holds", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { store } = await loadFrom({ decks: [deck([card()])], settings: { hasCompletedOnboarding: true }, stats: { totalReviewed: 4 } });
    store.getState().showToast("hello");
    const actions: Array<(state: ReturnType<typeof store.getState>) => void> = [
      (s) => s.updateSettings({ dailyGoal: 5 }),
      (s) => s.updateDocument((doc) => ({ ...doc, decks: [...doc.decks, deck([]) as never] })),
      (s) => s.saveData(),
      (s) => s.resetData(),
      (s) => s.showToast("again"),
      (s) => s.signedIn({ id: "u1" }, "welcome"),
      (s) => s.setCurrentDeckId("d1"),
      (s) => s.setProfilePic("data:image/png;base64,AAA"),
      (s) => s.discardDocument(),
    ];
    for (const act of actions) {
      const before = deepFreeze(store.getState());
      const snapshot = JSON.stringify(before);
      act(before);
      expect(store.getState()).not.toBe(before);
      expect(JSON.stringify(before)).toBe(snapshot);
    }
  });
});

describe("screens, flags and toasts", () => {
  it("ignores navigation to the screen already shown", () => {
    const store = createAppStore();
    const listener = vi.fn();
    store.subscribe(listener);
    store.getState().navigateTo("screen-splash");
    expect(listener).not.toHaveBeenCalled();
    store.getState().navigateTo("screen-home");
    store.getState().navigateTo("screen-home");
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.getState().screen).toBe("screen-home");
  });

  it("shows a toast with its first letter upper-cased for 3200 ms", () => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
    const store = createAppStore();
    store.getState().showToast("deck created");
    vi.advanceTimersByTime(1);
    store.getState().showToast("");
    store.getState().showToast("élan 1");
    expect(store.getState().toasts.map((t) => t.msg)).toEqual(["Deck created", "", "Élan 1"]);
    vi.advanceTimersByTime(3199);
    expect(store.getState().toasts.map((t) => t.msg)).toEqual(["", "Élan 1"]);
    vi.advanceTimersByTime(1);
    expect(store.getState().toasts).toEqual([]);
  });

  it("gives toasts shown in the same millisecond their own ids", () => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
    const store = createAppStore();
    for (const message of ["one", "two", "three"]) store.getState().showToast(message);
    expect(new Set(store.getState().toasts.map((t) => t.id)).size).toBe(3);
  });

  it("signs in: sets the user, ends a browser sign-in, welcomes and goes home", () => {
    vi.useFakeTimers();
    const store = createAppStore();
    store.getState().setGoogleAuthPending(true);
    store.getState().navigateTo("screen-auth");
    store.getState().signedIn({ id: "u1", email: "a@b.c", user_metadata: null }, "welcome back!");
    const state = store.getState();
    expect(state.currentUser).toEqual({ id: "u1", email: "a@b.c", user_metadata: {} });
    expect(state.googleAuthPending).toBe(false);
    expect(state.toasts.map((t) => t.msg)).toEqual(["Welcome back!"]);
    expect(state.screen).toBe("screen-home");
  });

  it("keeps only the id, e-mail and metadata of a user", () => {
    const store = createAppStore();
    store.getState().setUser({ id: "u1", email: "a@b.c", user_metadata: { first_name: "Ada" }, aud: "authenticated" } as never);
    expect(store.getState().currentUser).toEqual({ id: "u1", email: "a@b.c", user_metadata: { first_name: "Ada" } });
    store.getState().setUser(null);
    expect(store.getState().currentUser).toBeNull();
  });

  it("keeps the profile picture in local storage", () => {
    storage.setItem("kivora-profile-pic", "data:image/png;base64,AAA");
    const store = createAppStore();
    expect(store.getState().profilePic).toBe("data:image/png;base64,AAA");
    store.getState().setProfilePic("data:image/png;base64,BBB");
    expect(storage.getItem("kivora-profile-pic")).toBe("data:image/png;base64,BBB");
    store.getState().setProfilePic("");
    expect(storage.getItem("kivora-profile-pic")).toBeNull();
    expect(store.getState().profilePic).toBeNull();
  });
});

describe("loadData: stored nulls", () => {
  it("fills nulls of settings and stats from the defaults and treats a null onboarding flag as absent", async () => {
    const { data } = await loadFrom({ decks: [deck([])], settings: { dailyGoal: null, hasCompletedOnboarding: null }, stats: { dailyHistory: null, xp: null } });
    expect(data.settings.dailyGoal).toBe(200);
    expect(data.settings.hasCompletedOnboarding).toBe(true);
    expect(data.stats.dailyHistory).toEqual({});
    expect(data.stats.xp).toBe(0);
    expect(data.stats.lastStudyDate).toBeNull();
  });
});
