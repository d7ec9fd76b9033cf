// @vitest-environment jsdom
// Browser mode after "Update and restart": the page waits for the restarted
// host, and gives up when none comes back.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RESTART_GIVE_UP_MS, reloadWhenRestarted } from "./updater";

const served = (token: string) => new Response(`<script>window.__KIVORA__={"bridgeToken":"${token}"};</script>`);

describe("reloadWhenRestarted in browser mode", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    window.__KIVORA__ = { bridgeToken: "old" } as typeof window.__KIVORA__;
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    delete window.__KIVORA__;
  });

  it.each([
    ["the address stops answering", () => Promise.reject(new TypeError("Failed to fetch"))],
    ["the old host keeps serving", () => Promise.resolve(served("old"))],
  ])("rejects after its deadline when %s", async (_, answer) => {
    const fetch = vi.fn(answer);
    vi.stubGlobal("fetch", fetch);
    const outcome = reloadWhenRestarted();
    const settled = vi.fn();
    outcome.then(settled, settled);
    await vi.advanceTimersByTimeAsync(RESTART_GIVE_UP_MS - 1000);
    expect(settled).not.toHaveBeenCalled();
    expect(fetch.mock.calls.length).toBeGreaterThan(100);
    await vi.advanceTimersByTimeAsync(2000);
    await expect(outcome).rejects.toThrow("did not start again");
  });
});
