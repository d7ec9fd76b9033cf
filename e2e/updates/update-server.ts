// A release host on loopback: the manifest at /updates/latest.json and the
// executables it names. A download can be held part way, so that a suite can
// look at the dialog while it downloads.
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";

export interface Release {
  version: string;
  notes?: string;
  pubDate?: string;
  /** The executable's bytes, served at /releases/<version>/kivora. */
  executable: Buffer;
  /** The base64 of its .minisig file. */
  signature: string;
  platform?: string;
}

export interface UpdateServer {
  /** The manifest's address, for KIVORA_UPDATE_MANIFEST_URL. */
  manifestUrl: string;
  /** Offers `release` from now on; null serves a manifest of the running version. */
  offer(release: Release | null, runningVersion?: string): void;
  /** Holds the next downloads after `bytes` bytes until `release()`; also sends the size unless `withoutSize`. */
  holdAfter(bytes: number, options?: { withoutSize?: boolean }): void;
  releaseHeld(): void;
  /** How many downloads of an executable have started. */
  downloads(): number;
  /** How many times the manifest was asked for. */
  checks(): number;
  close(): Promise<void>;
}

export async function startUpdateServer(): Promise<UpdateServer> {
  let current: Release | null = null;
  let runningVersion = "0.0.0";
  let hold: { bytes: number; withoutSize: boolean } | null = null;
  let waiting: (() => void)[] = [];
  let downloads = 0;
  let checks = 0;

  const server: Server = createServer((request, response) => {
    const base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
    if (request.url === "/updates/latest.json") {
      checks++;
      const release = current;
      const manifest = release
        ? {
            version: release.version,
            notes: release.notes,
            pub_date: release.pubDate ?? "2026-12-01T09:00:00Z",
            platforms: {
              [release.platform ?? "linux-x86_64"]: { url: `${base}/releases/${release.version}/kivora`, signature: release.signature },
            },
          }
        : { version: runningVersion, notes: "", pub_date: "2026-09-21T09:00:00Z", platforms: {} };
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end(JSON.stringify(manifest));
      return;
    }
    const release = current;
    if (release && request.url === `/releases/${release.version}/kivora`) {
      downloads++;
      const body = release.executable;
      const held = hold;
      const headers: Record<string, string> = { "Content-Type": "application/octet-stream" };
      if (!held?.withoutSize) headers["Content-Length"] = String(body.length);
      response.writeHead(200, headers);
      if (!held) return void response.end(body);
      response.write(body.subarray(0, held.bytes));
      waiting.push(() => response.end(body.subarray(held.bytes)));
      return;
    }
    response.writeHead(404).end();
  });
  await new Promise<void>((ready) => server.listen(0, "127.0.0.1", ready));
  const port = (server.address() as AddressInfo).port;

  return {
    manifestUrl: `http://127.0.0.1:${port}/updates/latest.json`,
    offer(release, running = "0.0.0") {
      current = release;
      runningVersion = running;
    },
    holdAfter(bytes, options = {}) {
      hold = { bytes, withoutSize: options.withoutSize ?? false };
    },
    releaseHeld() {
      hold = null;
      const held = waiting;
      waiting = [];
      held.forEach((finish) => finish());
    },
    downloads: () => downloads,
    checks: () => checks,
    close: () =>
      new Promise((done) => {
        waiting.forEach((finish) => finish());
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
