// Publishing releases for the update suites with the real release tooling: a
// key made at test time, scripts/release signing an executable into a release
// folder that a loopback release host serves, and a copy of the build to run,
// in a folder of its own where an update may replace it.
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { kivoraBinary } from "../harness/index";
import { makeReleaseKey, signRelease, startReleaseServer, type ReleaseKey, type ReleaseServer } from "../harness/update-release";

export interface Releases {
  host: ReleaseServer;
  key: ReleaseKey;
  /** What the host needs to check this release host with this key. */
  env: Record<string, string>;
  /** Signs `binary` (its own version) and publishes it with `notes`; returns the published executable's path. */
  publish(binary: string, notes?: string): string;
  /** Publishes `binary` with its signature, then changes a byte of the published file. */
  publishTampered(binary: string, notes?: string): void;
  /** A fresh copy of the build to run. */
  installCopy(): string;
  close(): Promise<void>;
}

export async function openReleases(): Promise<Releases> {
  const root = mkdtempSync(join(tmpdir(), "kivora-releases-"));
  const releaseDir = join(root, "release");
  mkdirSync(releaseDir);
  const key = makeReleaseKey(root);
  const host = await startReleaseServer(releaseDir);
  const publish = (binary: string, notes?: string) => {
    rmSync(releaseDir, { recursive: true, force: true });
    mkdirSync(releaseDir);
    signRelease({ binary, key, baseUrl: host.baseUrl, outDir: releaseDir, notes });
    const executable = readdirSync(releaseDir).find((name) => name.startsWith("kivora-") && !name.endsWith(".minisig"));
    return join(releaseDir, executable!);
  };
  let copies = 0;
  return {
    host,
    key,
    env: { KIVORA_UPDATE_MANIFEST_URL: host.manifestUrl, KIVORA_UPDATER_PUBKEY: key.publicKeyBase64 },
    publish,
    publishTampered(binary, notes) {
      const published = publish(binary, notes);
      const bytes = readFileSync(published);
      bytes[bytes.length >> 1] ^= 0x01;
      writeFileSync(published, bytes);
    },
    installCopy() {
      const dir = join(root, `installed-${++copies}`);
      mkdirSync(dir);
      const path = join(dir, "kivora");
      copyFileSync(kivoraBinary(), path);
      chmodSync(path, 0o755);
      return path;
    },
    async close() {
      await host.close();
      rmSync(root, { recursive: true, force: true });
    },
  };
}
