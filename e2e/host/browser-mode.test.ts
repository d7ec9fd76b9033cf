import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { eventsInPage, invokeInPage, listenInPage, openKivora, runKivora, type KivoraPage } from "../harness/index";

describe("browser mode", () => {
  let kivora: KivoraPage;

  beforeAll(async () => {
    kivora = await openKivora();
  });
  afterAll(async () => {
    await kivora?.close();
  });

  it("serves the interface with its runtime configuration and splash screen", async () => {
    const { page, server } = kivora;
    expect(await page.title()).toBe("Kivora");
    const config = await page.evaluate(() => (window as unknown as { __KIVORA__: Record<string, string> }).__KIVORA__);
    expect(config.version).toBe("0.9.7");
    expect(config.platform).toBe("linux");
    expect(config.dataDir).toBe(server.dataDir);
    expect(config.bridgeToken).toMatch(/^[0-9a-f]{64}$/);
    await page.getByTestId("splash").waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe("dark");
  });

  it("round-trips the data file through write_data and read_data", async () => {
    const { page, server } = kivora;
    expect(await invokeInPage(page, "read_data")).toBeNull();
    const document = JSON.stringify({ decks: [{ name: "Ünïcødé ✓ 😀" }], settings: {}, stats: {} });
    expect(await invokeInPage(page, "write_data", { data: document })).toBe(true);
    expect(await invokeInPage(page, "read_data")).toBe(document);
    expect(readFileSync(join(server.dataDir, "kivora-data.json"), "utf8")).toBe(document);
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
    const kivora = await openKivora({ args: ["kivora://auth/callback?code=early"] });
    try {
      const { page } = kivora;
      await listenInPage(page, "deep-link");
      await expect.poll(() => eventsInPage(page, "deep-link")).toEqual(["kivora://auth/callback?code=early"]);
      await page.reload();
      await listenInPage(page, "deep-link");
      await new Promise((wait) => setTimeout(wait, 300));
      expect(await eventsInPage(page, "deep-link")).toEqual([]);
      expect(existsSync(join(kivora.server.dataDir, "kivora-data.json"))).toBe(false);
    } finally {
      await kivora.close();
    }
  });
});
