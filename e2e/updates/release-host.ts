// The product's update host on loopback: the files of a release folder
// (latest.json and the signed executable, as scripts/release writes them)
// served below /updates/. A download can be held part way, so that a suite can
// look at the dialog while it downloads.
import { readFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";

export interface ReleaseHost {
  /** "http://127.0.0.1:PORT/updates/", the address to publish at. */
  baseUrl: string;
  /** The manifest's address, for KIVORA_UPDATE_MANIFEST_URL. */
  manifestUrl: string;
  /** Holds the next downloads after `bytes` bytes until `releaseHeld()`; `withoutSize` leaves out their length. */
  holdAfter(bytes: number, options?: { withoutSize?: boolean }): void;
  releaseHeld(): void;
  /** How many times the manifest was asked for. */
  checks(): number;
  /** How many downloads of an executable have started. */
  downloads(): number;
  close(): Promise<void>;
}

export async function startReleaseHost(dir: string): Promise<ReleaseHost> {
  let hold: { bytes: number; withoutSize: boolean } | null = null;
  let waiting: (() => void)[] = [];
  let checks = 0;
  let downloads = 0;

  const server: Server = createServer((request, response) => {
    const path = new URL(request.url ?? "/", "http://localhost").pathname;
    const name = path.startsWith("/updates/") ? path.slice("/updates/".length) : "";
    let body: Buffer;
    try {
      if (!name || name.includes("/") || name.startsWith(".")) throw new Error("not a release file");
      body = readFileSync(join(dir, name));
    } catch {
      return void response.writeHead(404).end();
    }
    if (name === "latest.json") {
      checks++;
      return void response.writeHead(200, { "Content-Type": "application/json" }).end(body);
    }
    downloads++;
    const held = hold;
    const headers: Record<string, string> = { "Content-Type": "application/octet-stream" };
    if (!held?.withoutSize) headers["Content-Length"] = String(body.length);
    response.writeHead(200, headers);
    if (!held) return void response.end(body);
    response.write(body.subarray(0, held.bytes));
    waiting.push(() => response.end(body.subarray(held.bytes)));
  });
  await new Promise<void>((ready) => server.listen(0, "127.0.0.1", ready));
  const baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}/updates/`;

  return {
    baseUrl,
    manifestUrl: `${baseUrl}latest.json`,
    holdAfter(bytes, options = {}) {
      hold = { bytes, withoutSize: options.withoutSize ?? false };
    },
    releaseHeld() {
      hold = null;
      const held = waiting;
      waiting = [];
      held.forEach((finish) => finish());
    },
    checks: () => checks,
    downloads: () => downloads,
    close: () =>
      new Promise((done) => {
        waiting.forEach((finish) => finish());
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
