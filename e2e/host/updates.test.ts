// The host's side of signed updates in browser mode, through the bridge as the
// interface calls it: a newer signed build is offered, downloaded with progress,
// installed over the running copy, and the process restarts in place as the new
// version, at the same address, with the data file intact.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readFileSync } from "node:fs";
import { eventsInPage, invokeInPage, kivoraVersion, listenInPage, openKivora, type KivoraPage } from "../harness/index";
import { nextVersion, prepareUpdate, type PreparedUpdate } from "../harness/update-release";

const ADDRESS_LINE = /Kivora is running at (http:\/\/127\.0\.0\.1:\d+\/)/g;

describe("signed updates in browser mode", () => {
  let release: PreparedUpdate;
  let kivora: KivoraPage;

  beforeAll(async () => {
    release = await prepareUpdate({ notes: "Faster reviews" });
    // A download that stalls for a second is given up.
    const stall = { KIVORA_UPDATER_STALL_BYTES_PER_SECOND: "1000", KIVORA_UPDATER_STALL_SECONDS: "1" };
    kivora = await openKivora({ binary: release.installedBinary, env: { ...release.env, ...stall } });
  });
  afterAll(async () => {
    await kivora?.close();
    await release?.close();
  });

  it("offers nothing for another platform, and leaves the running copy as it was when the download stalls", async () => {
    const { page } = kivora;
    const installed = readFileSync(release.installedBinary);
    const published = structuredClone(release.manifest);
    release.editManifest((manifest) => {
      manifest.platforms = { "windows-x86_64": manifest.platforms["linux-x86_64"]! };
    });
    expect(await invokeInPage(page, "check_update")).toBeNull();

    release.editManifest((manifest) => Object.assign(manifest, published));
    expect(await invokeInPage(page, "check_update")).toMatchObject({ version: nextVersion });
    release.server.holdAfter(100);
    const stalled = await invokeInPage<{ error: string }>(page, "download_and_install_update");
    expect(stalled.error).toMatch(/^The download stalled/);
    expect(readFileSync(release.installedBinary).equals(installed)).toBe(true);
    release.server.releaseHeld();
  });

  it("offers, installs and restarts into the newer signed build", async () => {
    const { page, server } = kivora;
    const pid = server.process.pid;
    const record = await invokeInPage<Record<string, unknown>>(page, "check_update");
    expect(record).toMatchObject({ version: nextVersion, currentVersion: kivoraVersion, body: "Faster reviews" });
    expect(record.rawJson).toEqual(release.manifest);

    await listenInPage(page, "updater-progress");
    expect(await invokeInPage(page, "download_and_install_update")).toBe(true);
    const size = readFileSync(release.installedBinary).length;
    const progress = (await eventsInPage(page, "updater-progress")) as { event: string; data?: { contentLength?: number; chunkLength?: number } }[];
    expect(progress[0]).toEqual({ event: "Started", data: { contentLength: size } });
    expect(progress.at(-1)).toEqual({ event: "Finished" });
    expect(progress.slice(1, -1).reduce((sum, p) => sum + (p.data?.chunkLength ?? 0), 0)).toBe(size);

    const document = JSON.stringify({ decks: [{ name: "Kept across the update" }], settings: {}, stats: {} });
    expect(await invokeInPage(page, "write_data", { data: document })).toBe(true);
    expect(await invokeInPage(page, "restart_app")).toBe(true);

    // The same process prints its address again, on the same port.
    await expect.poll(() => [...server.output().matchAll(ADDRESS_LINE)].length, { timeout: 20_000 }).toBe(2);
    expect([...server.output().matchAll(ADDRESS_LINE)].map((m) => m[1])).toEqual([server.url, server.url]);
    expect(server.process.pid).toBe(pid);
    expect(server.process.exitCode).toBeNull();

    await page.reload({ waitUntil: "load" });
    expect(await page.evaluate(() => (window as unknown as { __KIVORA__: { version: string } }).__KIVORA__.version)).toBe(nextVersion);
    // The booted interface fills in its defaults; the decks written before the restart are there.
    expect(JSON.parse(await invokeInPage<string>(page, "read_data")).decks).toEqual([{ name: "Kept across the update" }]);
    // The new version is the newest there is.
    expect(await invokeInPage(page, "check_update")).toBeNull();
  });
});
