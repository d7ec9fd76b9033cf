import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAppStore } from "../store/store";
import { type FakeHost, installFakes } from "../store/test-support";
import { boot } from "./boot";

vi.mock("../platform/native", async () => (await import("../store/test-support")).fakeNative);

let fake: FakeHost;

beforeEach(() => {
  fake = installFakes().host;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const ada = { id: "5b1c", email: "ada@example.com", user_metadata: { first_name: "Ada" }, aud: "authenticated" };

describe("boot", () => {
  it("shows home to a signed-in user once the document is loaded", async () => {
    fake.file = JSON.stringify({ decks: [], settings: { dailyGoal: 30 } });
    const store = createAppStore();
    const screens: string[] = [];
    store.subscribe((state, previous) => {
      if (state.screen !== previous.screen) screens.push(state.screen);
      if (state.screen === "screen-home") expect(state.isDataLoaded).toBe(true);
    });
    await expect(boot({ store, storedUser: async () => ada })).resolves.toBe("screen-home");
    const state = store.getState();
    expect(screens).toEqual(["screen-home"]);
    expect(state.currentUser).toEqual({ id: "5b1c", email: "ada@example.com", user_metadata: { first_name: "Ada" } });
    expect(state.appData!.settings.dailyGoal).toBe(30);
  });

  it("shows the sign-in screen without a stored session, with the document loaded", async () => {
    const store = createAppStore();
    await expect(boot({ store, storedUser: async () => null })).resolves.toBe("screen-auth");
    expect(store.getState().currentUser).toBeNull();
    expect(store.getState().isDataLoaded).toBe(true);
  });

  it.each([
    { name: "the data file is not JSON", file: "{oops", storedUser: async () => ada, screen: "screen-recovery" },
    { name: "the account service throws", file: null, storedUser: async () => Promise.reject(new Error("offline")), screen: "screen-auth" },
  ])("logs the failure and shows $screen when $name", async ({ file, storedUser, screen }) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fake.file = file;
    const store = createAppStore();
    await expect(boot({ store, storedUser })).resolves.toBe(screen);
    expect(error).toHaveBeenCalledWith("[boot] Initialisation failed", expect.any(Error));
    expect(store.getState().screen).toBe(screen);
    expect(fake.count("write_data")).toBe(0);
  });

  it("runs once per store even when the root asks for the document too", async () => {
    const store = createAppStore();
    const storedUser = vi.fn(async () => null);
    const rootLoad = store.getState().loadData();
    const [first, second] = await Promise.all([boot({ store, storedUser }), boot({ store, storedUser }), rootLoad]);
    expect(first).toBe("screen-auth");
    expect(second).toBe("screen-auth");
    expect(storedUser).toHaveBeenCalledTimes(1);
    expect(fake.count("read_data")).toBe(1);
  });
});
