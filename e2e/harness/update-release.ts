// Signed updates for end-to-end tests: a release key made at test time, the
// build's newer twin (build/host/main/next/kivora, one patch version ahead)
// signed by scripts/release, and a loopback server that publishes it.
//
//   const release = await prepareUpdate({ notes: "Faster reviews" });
//   const server = await startKivora({ binary: release.installedBinary, env: release.env });
//   ...the page offers release.version, installs it and restarts in place...
//   await release.close();
//
// Error states: release.editManifest(...) publishes another manifest (a signature
// by another key from signRelease with makeReleaseKey, a lower version, only another
// platform); release.server.stallAfter(n) makes the download stall, which the host
// notices within a second or two (for a small n) with env KIVORA_UPDATER_STALL_BYTES_PER_SECOND=1000
// and KIVORA_UPDATER_STALL_SECONDS=1; KIVORA_UPDATER_MAX_BYTES=1000 makes it oversize.
//
// The running copy lives in a temporary folder of its own, so installing the
// update never replaces the build's executable.
import { spawnSync } from "node:child_process";
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { kivoraBinary, kivoraVersion } from "./index";

const repoRoot = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");

/** The version the newer twin reports: the build's version with the next patch number. */
export const nextVersion = kivoraVersion.replace(/^(\d+)\.(\d+)\.(\d+).*$/, (_, major, minor, patch) => `${major}.${minor}.${Number(patch) + 1}`);

/** The build's newer twin: the same application reporting `nextVersion`. */
export function nextKivoraBinary(): string {
  return join(dirname(kivoraBinary()), "next/kivora");
}

/** latest.json as scripts/release writes it. */
export interface ReleaseManifest {
  version: string;
  notes?: string;
  pub_date: string;
  platforms: Record<string, { url: string; signature: string }>;
}

export interface ReleaseKey {
  secretKey: string;
  /** The base64 of the two-line public-key file, as KIVORA_UPDATER_PUBKEY takes it. */
  publicKeyBase64: string;
}

/** Makes a minisign key pair without a password in `dir`. */
export function makeReleaseKey(dir: string): ReleaseKey {
  const secretKey = join(dir, "release.key");
  const publicKey = join(dir, "release.pub");
  const made = spawnSync("minisign", ["-G", "-W", "-f", "-p", publicKey, "-s", secretKey], { encoding: "utf8" });
  if (made.status !== 0) throw new Error(`minisign -G failed: ${made.stderr || made.error}`);
  return { secretKey, publicKeyBase64: readFileSync(publicKey).toString("base64") };
}

/** Signs `binary` with scripts/release into `outDir`; returns the manifest it wrote. */
export function signRelease(options: { binary: string; key: ReleaseKey; baseUrl: string; outDir: string; notes?: string }): ReleaseManifest {
  const args = ["--binary", options.binary, "--key", options.key.secretKey, "--base-url", options.baseUrl, "--out", options.outDir];
  if (options.notes !== undefined) args.push("--notes", options.notes);
  const run = spawnSync(join(repoRoot, "scripts/release"), args, { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`scripts/release failed: ${run.stderr || run.error}`);
  return JSON.parse(readFileSync(join(options.outDir, "latest.json"), "utf8")) as ReleaseManifest;
}

export interface ReleaseServer {
  /** "http://127.0.0.1:PORT/updates/": the files of `dir` are served below it. */
  baseUrl: string;
  manifestUrl: string;
  /** Holds the next downloads after `bytes` bytes until `releaseHeld()` (a stall when never released);
   *  `withoutSize` leaves out their length. */
  holdAfter(bytes: number, options?: { withoutSize?: boolean }): void;
  /** Sends the rest of every held download, and serves later ones whole. */
  releaseHeld(): void;
  /** How many times the manifest was asked for. */
  checks(): number;
  /** How many downloads of an executable have started. */
  downloads(): number;
  close(): Promise<void>;
}

/** Serves the files of `dir` at /updates/ on loopback. */
export async function startReleaseServer(dir: string): Promise<ReleaseServer> {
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
      new Promise<void>((done) => {
        waiting = [];
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}

export interface PreparedUpdate {
  /** The version offered. */
  version: string;
  /** A copy of the build's executable in a folder of its own: run this one, the update replaces it. */
  installedBinary: string;
  /** The environment that points the host at the release server and key. */
  env: Record<string, string>;
  manifest: ReleaseManifest;
  server: ReleaseServer;
  key: ReleaseKey;
  /** The folder the release server publishes (latest.json and the signed executable). */
  releaseDir: string;
  /** Rewrites the published latest.json (a downgrade, another platform, a foreign signature...). */
  editManifest(edit: (manifest: ReleaseManifest) => void): void;
  close(): Promise<void>;
}

/** A signed release of the newer twin on a loopback server, and a copy of the current build to update. */
export async function prepareUpdate(options: { notes?: string } = {}): Promise<PreparedUpdate> {
  const root = mkdtempSync(join(tmpdir(), "kivora-update-"));
  const releaseDir = join(root, "release");
  const installDir = join(root, "installed");
  mkdirSync(releaseDir);
  mkdirSync(installDir);
  const key = makeReleaseKey(root);
  const server = await startReleaseServer(releaseDir);
  try {
    const manifest = signRelease({ binary: nextKivoraBinary(), key, baseUrl: server.baseUrl, outDir: releaseDir, notes: options.notes });
    const installedBinary = join(installDir, "kivora");
    copyFileSync(kivoraBinary(), installedBinary);
    chmodSync(installedBinary, 0o755);
    return {
      version: manifest.version,
      installedBinary,
      env: { KIVORA_UPDATE_MANIFEST_URL: server.manifestUrl, KIVORA_UPDATER_PUBKEY: key.publicKeyBase64 },
      manifest,
      server,
      key,
      releaseDir,
      editManifest(edit) {
        const path = join(releaseDir, "latest.json");
        const edited = JSON.parse(readFileSync(path, "utf8")) as ReleaseManifest;
        edit(edited);
        writeFileSync(path, JSON.stringify(edited, null, 2));
      },
      async close() {
        await server.close();
        rmSync(root, { recursive: true, force: true });
      },
    };
  } catch (error) {
    await server.close();
    rmSync(root, { recursive: true, force: true });
    throw error;
  }
}
