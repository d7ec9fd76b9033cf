import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import {
  eventsInPage,
  invokeInPage,
  kivoraVersion,
  listenInPage,
  observedInPage,
  observePageScript,
  openKivora,
  runKivora,
  writeAnkiPackage,
  type KivoraPage,
} from "../harness/index";

const SIGN_IN_FAILED = "Google sign in failed. Please try again.";

describe("browser mode", () => {
  let kivora: KivoraPage;

  beforeAll(async () => {
    kivora = await openKivora();
  });
  afterAll(async () => {
    await kivora?.close();
  });

  it("serves the interface with its runtime configuration and boots it to the sign-in screen", async () => {
    const { page, server } = kivora;
    expect(await page.title()).toBe("Kivora");
    const config = await page.evaluate(() => (window as unknown as { __KIVORA__: Record<string, string> }).__KIVORA__);
    expect(config.version).toBe(kivoraVersion);
    expect(config.platform).toBe("linux");
    expect(config.dataDir).toBe(server.dataDir);
    expect(config.bridgeToken).toMatch(/^[0-9a-f]{64}$/);
    // A fresh data folder has no account: the booted interface asks to sign in.
    await page.locator('[data-screen="screen-auth"]').waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
  });

  it("passes the data file's document through write_data and read_data as itself", async () => {
    const { page, server } = kivora;
    expect(await invokeInPage(page, "read_data")).toBeNull();
    const document = JSON.stringify({ decks: [{ name: 'Ünïcødé "quoted" ✓ 😀', back: "line\nbreak \\ back" }], settings: {}, stats: {} });
    expect(await invokeInPage(page, "write_data", { data: document })).toBe(true);
    expect(readFileSync(join(server.dataDir, "kivora-data.json"), "utf8")).toBe(document);
    expect(await invokeInPage(page, "read_data")).toBe(document);
    // On the wire the reply is the file's text itself, uncompressed although Chromium offers Brotli and gzip.
    const wire = await page.evaluate(async () => {
      const token = (window as unknown as { __KIVORA__: { bridgeToken: string } }).__KIVORA__.bridgeToken;
      const response = await fetch("/ipc/read_data", { method: "POST", headers: { "X-Kivora-Token": token } });
      return { type: response.headers.get("Content-Type"), encoding: response.headers.get("Content-Encoding"), body: await response.text() };
    });
    expect(wire).toEqual({ type: "text/plain; charset=utf-8", encoding: null, body: document });
    await expect(invokeInPage(page, "write_data", {})).rejects.toThrow(/data/);
  });

  it("delivers a second launch's address as one deep-link event", async () => {
    const { page, server } = kivora;
    await listenInPage(page, "deep-link");
    const second = await runKivora(["kivora://auth/callback?code=x"], { dataDir: server.dataDir });
    expect(second.code).toBe(0);
    await expect.poll(() => eventsInPage(page, "deep-link")).toEqual(["kivora://auth/callback?code=x"]);
    // A launch without an address only reaches the running instance.
    expect((await runKivora([], { dataDir: server.dataDir })).code).toBe(0);
    await new Promise((wait) => setTimeout(wait, 300));
    expect(await eventsInPage(page, "deep-link")).toEqual(["kivora://auth/callback?code=x"]);
  });

  it("reads an Anki package from the bytes the page sends, as it reads the dropped file", async () => {
    const { page, server } = kivora;
    const path = join(server.dataDir, "Vocabulary.apkg");
    writeAnkiPackage(path, 3);
    // As the interface sends them: the bytes as the body, the file's name as JSON in the query.
    const sendBytes = (bytes: number[], name: string) =>
      page.evaluate(
        async ({ bytes, name }) => {
          const token = (window as unknown as { __KIVORA__: { bridgeToken: string } }).__KIVORA__.bridgeToken;
          const response = await fetch(`/ipc/parse_apkg_bytes?args=${encodeURIComponent(JSON.stringify({ name }))}`, {
            method: "POST",
            headers: { "Content-Type": "application/octet-stream", "X-Kivora-Token": token },
            body: new Uint8Array(bytes),
          });
          return { status: response.status, body: (await response.json()) as unknown };
        },
        { bytes, name },
      );

    const fromFile = await invokeInPage<{ decks: { name: string; cards: unknown[] }[] }>(page, "parse_dropped_apkg", { path });
    expect(fromFile.decks[0]!.cards).toHaveLength(3);
    expect(await sendBytes([...readFileSync(path)], "Vocabulary.apkg")).toEqual({ status: 200, body: fromFile });

    const notAPackage = await sendBytes([...Buffer.from("PK but not a zip \u00ff")], "broken.apkg");
    expect(notAPackage.status).toBe(200);
    expect((notAPackage.body as { error: string }).error).toMatch(/^Not a valid zip: /);
  });

  it("refuses commands from another origin", async () => {
    const { server } = kivora;
    const response = await fetch(`${server.url}ipc/write_data`, {
      method: "POST",
      headers: { "Content-Type": "application/json", Origin: "http://evil.example" },
      body: JSON.stringify({ data: "x" }),
    });
    expect(response.status).toBe(403);
  });
});

describe("first launch with an address", () => {
  it("holds the deep link until the page listens, then delivers it once", async () => {
    const kivora = await openKivora({ args: ["kivora://auth/callback?code=early"], initScript: observePageScript });
    try {
      const { page, server } = kivora;
      // The interface's own listener receives the address and tries the code, which the account service refuses.
      await expect.poll(() => observedInPage(page, "deep-link"), { timeout: 15_000 }).toEqual({
        events: ["kivora://auth/callback?code=early"],
        toasts: [SIGN_IN_FAILED],
      });
      // Events keep their order, so a repeated delivery of the early address would
      // show before a later launch's address.
      expect((await runKivora(["kivora://auth/callback?code=between"], { dataDir: server.dataDir })).code).toBe(0);
      await expect.poll(() => observedInPage(page, "deep-link"), { timeout: 15_000 }).toEqual({
        events: ["kivora://auth/callback?code=early", "kivora://auth/callback?code=between"],
        toasts: [SIGN_IN_FAILED, SIGN_IN_FAILED],
      });

      // A reloaded page listens again but must not get the early address a second time.
      await page.reload();
      await page.locator('[data-screen="screen-auth"]').waitFor();
      expect((await runKivora(["kivora://auth/callback?code=later"], { dataDir: server.dataDir })).code).toBe(0);
      await expect.poll(() => observedInPage(page, "deep-link"), { timeout: 15_000 }).toEqual({
        events: ["kivora://auth/callback?code=later"],
        toasts: [SIGN_IN_FAILED],
      });
    } finally {
      await kivora.close();
    }
  });
});
