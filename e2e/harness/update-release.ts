// Signed updates for end-to-end tests: a release key made at test time, the
// build's newer twin (build/host/main/next/kivora, one patch version ahead)
// signed by scripts/release, and a loopback server that publishes it.
//
//   const release = await prepareUpdate({ notes: "Faster reviews" });
//   const server = await startKivora({ binary: release.installedBinary, env: release.env });
//   ...the page offers release.version, installs it and restarts in place...
//   await release.close();
//
// The running copy lives in a temporary folder of its own, so installing the
// update never replaces the build's executable.
import { spawnSync } from "node:child_process";
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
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
export function signRelease(options: { binary: string; key: ReleaseKey; baseUrl: string; outDir: string; notes?: string }): Record<string, unknown> {
  const args = ["--binary", options.binary, "--key", options.key.secretKey, "--base-url", options.baseUrl, "--out", options.outDir];
  if (options.notes !== undefined) args.push("--notes", options.notes);
  const run = spawnSync(join(repoRoot, "scripts/release"), args, { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`scripts/release failed: ${run.stderr || run.error}`);
  return JSON.parse(readFileSync(join(options.outDir, "latest.json"), "utf8")) as Record<string, unknown>;
}

export interface ReleaseServer {
  /** "http://127.0.0.1:PORT/updates/": the files of `dir` are served below it. */
  baseUrl: string;
  manifestUrl: string;
  /** Every path requested, in order. */
  requests: string[];
  close(): Promise<void>;
}

/** Serves the files of `dir` at /updates/ on loopback. */
export async function startReleaseServer(dir: string): Promise<ReleaseServer> {
  const requests: string[] = [];
  const server: Server = createServer((req, res) => {
    const path = new URL(req.url ?? "/", "http://localhost").pathname;
    requests.push(path);
    const name = path.startsWith("/updates/") ? path.slice("/updates/".length) : "";
    if (!name || name.includes("/") || name.startsWith(".")) return void res.writeHead(404).end();
    try {
      const body = readFileSync(join(dir, name));
      res.writeHead(200, { "Content-Type": name.endsWith(".json") ? "application/json" : "application/octet-stream", "Content-Length": body.length });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((done) => server.listen(0, "127.0.0.1", done));
  const baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}/updates/`;
  return {
    baseUrl,
    manifestUrl: `${baseUrl}latest.json`,
    requests,
    close: () => new Promise<void>((done) => server.close(() => done())),
  };
}

export interface PreparedUpdate {
  /** The version offered. */
  version: string;
  /** A copy of the build's executable in a folder of its own: run this one, the update replaces it. */
  installedBinary: string;
  /** The environment that points the host at the release server and key. */
  env: Record<string, string>;
  manifest: Record<string, unknown>;
  server: ReleaseServer;
  key: ReleaseKey;
  /** The folder the release server publishes (latest.json and the signed executable). */
  releaseDir: string;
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
      version: String(manifest.version),
      installedBinary,
      env: { KIVORA_UPDATE_MANIFEST_URL: server.manifestUrl, KIVORA_UPDATER_PUBKEY: key.publicKeyBase64 },
      manifest,
      server,
      key,
      releaseDir,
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
