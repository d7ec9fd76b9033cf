import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import WebSocket from "ws";
import { MapStorage } from "../../store/test-support";
import { AccountServiceNotConfigured, accountClient, createAccountClient, setAccountClient } from "./client";

let storage: MapStorage;

beforeEach(() => {
  storage = new MapStorage();
  vi.stubGlobal("localStorage", storage);
  // Node 20 has no WebSocket of its own; the realtime part of the client wants one.
  vi.stubGlobal("WebSocket", WebSocket);
});

afterEach(() => {
  setAccountClient(null);
  vi.unstubAllGlobals();
});

describe("account service client", () => {
  it("starts browser sign-in with PKCE and keeps its state under kivora-auth", async () => {
    const client = createAccountClient("http://127.0.0.1:9", "sb_publishable_0123456789abcdefghijklmnopqrstu");
    const { data, error } = await client.auth.signInWithOAuth({
      provider: "google",
      options: { redirectTo: "kivora://auth/callback", skipBrowserRedirect: true },
    });
    expect(error).toBeNull();
    const url = new URL(data.url!);
    expect(url.origin + url.pathname).toBe("http://127.0.0.1:9/auth/v1/authorize");
    expect(url.searchParams.get("code_challenge_method")).toBe("s256");
    expect(url.searchParams.get("code_challenge")).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(storage.getItem("kivora-auth-code-verifier")).toMatch(/^"?[0-9a-f]{112}"?$/);
  });

  it("reads no session from the page address", () => {
    const client = createAccountClient("http://127.0.0.1:9", "key");
    const auth = client.auth as unknown as Record<string, unknown>;
    expect(auth.detectSessionInUrl).toBe(false);
    expect(auth.autoRefreshToken).toBe(true);
    expect(auth.persistSession).toBe(true);
    expect(auth.storageKey).toBe("kivora-auth");
  });

  it("is made once from the runtime configuration", () => {
    expect(() => accountClient()).toThrow(AccountServiceNotConfigured);
    vi.stubGlobal("window", { __KIVORA__: { accountServiceUrl: "http://127.0.0.1:9", accountServiceKey: "key" } });
    const first = accountClient();
    expect(accountClient()).toBe(first);
  });
});
