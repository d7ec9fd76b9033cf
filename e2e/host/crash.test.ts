import { afterAll, describe, expect, it } from "vitest";
import { existsSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { bridgeClient, makeDataDir, startKivora } from "../harness/index";

// A document of about `bytes` whose text names its own number and length, so a
// torn or mixed file cannot pass as a whole one.
function documentNumber(n: number, bytes: number): string {
  const filler = String.fromCharCode(97 + (n % 26)).repeat(bytes);
  return JSON.stringify({ n, length: bytes, decks: [{ name: `deck ${n}`, filler }] });
}

describe("crash while writing", () => {
  const dataDir = makeDataDir("kivora-crash-");
  afterAll(() => rmSync(dataDir, { recursive: true, force: true }));

  it("always leaves one complete document after kill -9 during writes", async () => {
    const sent = new Map<number, string>();
    let counter = 0;
    for (let round = 0; round < 15; round++) {
      const server = await startKivora({ dataDir });
      const invoke = await bridgeClient(server);
      const writes: Promise<unknown>[] = [];
      const stopAt = Date.now() + 150 + ((round * 97) % 400);
      while (Date.now() < stopAt) {
        const n = ++counter;
        const text = documentNumber(n, 1_000_000 + ((n * 7919) % 4_000_000));
        sent.set(n, text);
        writes.push(invoke("write_data", { data: text }).catch(() => undefined));
        if (writes.length % 3 === 0) await new Promise((wait) => setTimeout(wait, 20));
      }
      server.process.kill("SIGKILL");
      await Promise.allSettled(writes);
      await new Promise((done) => (server.process.exitCode !== null || server.process.signalCode !== null ? done(null) : server.process.once("exit", done)));

      const file = join(dataDir, "kivora-data.json");
      if (!existsSync(file)) continue;  // killed before the first write landed
      const text = readFileSync(file, "utf8");
      const parsed = JSON.parse(text) as { n: number };
      expect(text).toBe(sent.get(parsed.n));
    }
    expect(existsSync(join(dataDir, "kivora-data.json"))).toBe(true);
    // The next start clears the temporary files that interrupted writes left.
    const last = await startKivora({ dataDir });
    await last.stop();
    expect(readdirSync(dataDir).filter((name) => name.startsWith(".kivora-write-"))).toEqual([]);
  });
});
