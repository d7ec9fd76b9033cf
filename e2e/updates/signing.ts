// Release signing for the update suites: a minisign key pair made with the
// minisign tool at test time, and the signatures a release manifest carries.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const PLATFORM = "linux-x86_64";

function minisign(args: string[]): void {
  const run = spawnSync("minisign", args, { encoding: "utf8" });
  if (run.status !== 0) throw new Error(`minisign ${args.join(" ")} failed: ${run.stderr || run.error}`);
}

export interface ReleaseKey {
  /** The base64 of the two-line public-key file, as Kivora is configured with it. */
  publicKeyBase64: string;
  /** The base64 of the .minisig file for `file`, whose trusted comment names the release. */
  sign(file: string, version: string, platform?: string): string;
  remove(): void;
}

/** A fresh key pair without a password, kept in a temporary folder until `remove`. */
export function makeReleaseKey(): ReleaseKey {
  const dir = mkdtempSync(join(tmpdir(), "kivora-release-key-"));
  const publicKey = join(dir, "release.pub");
  const secretKey = join(dir, "release.key");
  minisign(["-G", "-W", "-p", publicKey, "-s", secretKey]);
  return {
    publicKeyBase64: readFileSync(publicKey).toString("base64"),
    sign(file, version, platform = PLATFORM) {
      const signature = join(dir, "signature.minisig");
      minisign(["-S", "-s", secretKey, "-m", file, "-x", signature, "-t", `kivora ${version} ${platform}`]);
      return readFileSync(signature).toString("base64");
    },
    remove: () => rmSync(dir, { recursive: true, force: true }),
  };
}
