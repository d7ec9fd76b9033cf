import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

type Posted = { command: string; args?: string; text?: string };

// Each case loads the bridge afresh into a page-like global scope.
async function loadBridge(page: Record<string, unknown>) {
  vi.resetModules();
  vi.stubGlobal("window", page);
  return import("./native");
}

// A document as the store writes it: its own quotes, escapes and letters outside ASCII.
const documentText = JSON.stringify({ decks: [{ name: 'Ünïcødé "quoted" ✓ 😀', note: "line\nbreak \\ back" }] });

describe("native bridge", () => {
  beforeEach(() => vi.unstubAllGlobals());
  afterEach(() => vi.unstubAllGlobals());

  it("rejects outside the native host", async () => {
    const native = await loadBridge({});
    expect(native.isNativeHost()).toBe(false);
    await expect(native.invoke("read_data")).rejects.toThrow("not running inside the native host");
  });

  it("passes the document to the window's handler as its own string, both ways", async () => {
    const posted: Posted[] = [];
    let stored: string | null = null;
    const page: Record<string, unknown> = {
      webkit: {
        messageHandlers: {
          kivora: {
            postMessage: async (message: Posted) => {
              posted.push(message);
              if (message.command === "read_data") return stored === null ? { json: "null" } : { text: stored };
              if (message.command === "write_data" && message.text !== undefined) {
                stored = message.text;
                return { json: "true" };
              }
              if (message.command === "write_data") return { error: "missing required key data" };
              return { json: JSON.stringify({ echo: JSON.parse(message.args ?? "null") as unknown }) };
            },
          },
        },
      },
    };
    const native = await loadBridge(page);
    expect(native.isNativeHost()).toBe(true);
    expect(await native.invoke("read_data")).toBeNull();
    expect(await native.invoke("write_data", { data: documentText })).toBe(true);
    expect(posted.at(-1)).toEqual({ command: "write_data", text: documentText });
    expect(await native.invoke("read_data")).toBe(documentText);
    // Other arguments are JSON; a call the host refuses rejects with its message.
    expect(await native.invoke("open_external", { url: "https://example.com" })).toEqual({
      echo: { url: "https://example.com" },
    });
    await expect(native.invoke("write_data", {})).rejects.toThrow("missing required key data");
    expect(posted.at(-1)).toEqual({ command: "write_data", args: "{}" });

    const received: unknown[] = [];
    const unlisten = native.listen("deep-link", (payload) => received.push(payload));
    const emit = page.__kivoraEmit as (event: string, payload: unknown) => void;
    emit("deep-link", "kivora://auth/callback?code=x");
    unlisten();
    emit("deep-link", "kivora://ignored");
    expect(received).toEqual(["kivora://auth/callback?code=x"]);
    await vi.waitFor(() => expect(posted).toContainEqual({ command: "events_ready", args: '{"event":"deep-link"}' }));
  });

  it("posts the document as the raw body in browser mode and reads it back as the raw reply", async () => {
    let stored: string | null = null;
    const fetch = vi.fn(async (url: string, init: RequestInit) => {
      const headers = init.headers as Record<string, string>;
      if (headers["X-Kivora-Token"] !== "secret") return new Response('{"error":"forbidden"}', { status: 403 });
      if (url === "/ipc/read_data") {
        return stored === null
          ? new Response("null", { headers: { "Content-Type": "application/json" } })
          : new Response(stored, { headers: { "Content-Type": "text/plain; charset=utf-8" } });
      }
      if (headers["Content-Type"].startsWith("text/plain")) {
        stored = init.body as string;
        return new Response("true", { headers: { "Content-Type": "application/json" } });
      }
      return new Response(JSON.stringify({ error: "missing required key data" }), { status: 400 });
    });
    vi.stubGlobal("fetch", fetch);
    const native = await loadBridge({ __KIVORA__: { bridgeToken: "secret" } });
    expect(await native.invoke("read_data")).toBeNull();
    expect(await native.invoke("write_data", { data: documentText })).toBe(true);
    expect(fetch).toHaveBeenLastCalledWith("/ipc/write_data", expect.objectContaining({ method: "POST", body: documentText }));
    expect(await native.invoke("read_data")).toBe(documentText);
    await expect(native.invoke("write_data", {})).rejects.toThrow("missing required key data");
    expect(fetch.mock.calls.at(-1)![1]).toMatchObject({ body: "{}", headers: { "Content-Type": "application/json" } });
  });
  it("sends a file's bytes as the raw body of a POST in both transports", async () => {
    const bytes = new Uint8Array([0x50, 0x4b, 0x00, 0xff]);
    const fetch = vi.fn(async (url: string, init: RequestInit) =>
      url.startsWith("/ipc/parse_apkg_bytes")
        ? new Response(JSON.stringify({ decks: [], got: [...(init.body as Uint8Array)] }), {
            headers: { "Content-Type": "application/json" },
          })
        : new Response(JSON.stringify({ error: "command missing not found" }), { status: 404 }),
    );
    vi.stubGlobal("fetch", fetch);
    const window = await loadBridge({ webkit: { messageHandlers: { kivora: { postMessage: vi.fn() } } } });
    expect(await window.invokeWithBytes("parse_apkg_bytes", bytes, { name: "Verbs ✓.apkg" })).toEqual({
      decks: [],
      got: [0x50, 0x4b, 0x00, 0xff],
    });
    expect(fetch).toHaveBeenLastCalledWith(`/ipc/parse_apkg_bytes?args=${encodeURIComponent('{"name":"Verbs ✓.apkg"}')}`, {
      method: "POST",
      headers: { "Content-Type": "application/octet-stream" },
      body: bytes,
    });

    const browser = await loadBridge({ __KIVORA__: { bridgeToken: "secret" } });
    await browser.invokeWithBytes("parse_apkg_bytes", bytes);
    expect(fetch).toHaveBeenLastCalledWith("/ipc/parse_apkg_bytes", {
      method: "POST",
      headers: { "Content-Type": "application/octet-stream", "X-Kivora-Token": "secret" },
      body: bytes,
    });
    await expect(browser.invokeWithBytes("missing", bytes)).rejects.toThrow("command missing not found");
    await expect((await loadBridge({})).invokeWithBytes("parse_apkg_bytes", bytes)).rejects.toThrow(
      "not running inside the native host",
    );
  });
});
