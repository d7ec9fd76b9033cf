import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Posted = { command: string; args: unknown };

// Each case loads the bridge afresh into a page-like global scope.
async function loadBridge(page: Record<string, unknown>) {
  vi.resetModules();
  vi.stubGlobal("window", page);
  return import("./native");
}

describe("native bridge", () => {
  beforeEach(() => vi.unstubAllGlobals());
  afterEach(() => vi.unstubAllGlobals());

  it("rejects outside the native host", async () => {
    const native = await loadBridge({});
    expect(native.isNativeHost()).toBe(false);
    await expect(native.invoke("read_data")).rejects.toThrow("not running inside the native host");
  });

  it("speaks JSON through the desktop message handler", async () => {
    const posted: Posted[] = [];
    const page: Record<string, unknown> = {
      webkit: {
        messageHandlers: {
          kivora: {
            postMessage: async (message: string) => {
              const request = JSON.parse(message) as Posted;
              posted.push(request);
              if (request.command === "write_data") return JSON.stringify({ error: "missing required key data" });
              return JSON.stringify({ ok: request.command === "read_data" ? null : true });
            },
          },
        },
      },
    };
    const native = await loadBridge(page);
    expect(native.isNativeHost()).toBe(true);
    expect(await native.invoke("read_data")).toBeNull();
    await expect(native.invoke("write_data", {})).rejects.toThrow("missing required key data");

    const received: unknown[] = [];
    const unlisten = native.listen("deep-link", (payload) => received.push(payload));
    const emit = page.__kivoraEmit as (event: string, payload: unknown) => void;
    emit("deep-link", "kivora://auth/callback?code=x");
    unlisten();
    emit("deep-link", "kivora://ignored");
    expect(received).toEqual(["kivora://auth/callback?code=x"]);
    await vi.waitFor(() => expect(posted).toContainEqual({ command: "events_ready", args: { event: "deep-link" } }));
  });

  it("posts to /ipc with the token in browser mode", async () => {
    const fetch = vi.fn(async (_url: string, init: RequestInit) => {
      const args = JSON.parse(init.body as string) as { data?: string };
      return args.data === undefined
        ? new Response(JSON.stringify({ error: "missing required key data" }), { status: 400 })
        : new Response("true", { status: 200 });
    });
    vi.stubGlobal("fetch", fetch);
    const native = await loadBridge({ __KIVORA__: { bridgeToken: "secret" } });
    expect(await native.invoke("write_data", { data: "{}" })).toBe(true);
    expect(fetch).toHaveBeenCalledWith("/ipc/write_data", expect.objectContaining({ method: "POST" }));
    const headers = fetch.mock.calls[0][1].headers as Record<string, string>;
    expect(headers["X-Kivora-Token"]).toBe("secret");
    await expect(native.invoke("write_data", {})).rejects.toThrow("missing required key data");
  });
});
