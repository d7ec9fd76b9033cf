// Builds the interface once in its e2e mode, which adds the switch that lets a
// test make a screen throw. The host keeps serving its own embedded build; the
// tests that need the switch swap the page's assets for these (see app.ts).
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import type { TestProject } from "vitest/node";

const repoRoot = resolve(fileURLToPath(new URL(".", import.meta.url)), "../..");
const ui = join(repoRoot, "ui");

export default function setup(project: TestProject) {
  const outDir = mkdtempSync(join(tmpdir(), "kivora-shell-ui-"));
  execFileSync(join(repoRoot, "node_modules/.bin/vite"), ["build", "--mode", "e2e", "--outDir", outDir, "--emptyOutDir", "--logLevel", "error"], {
    cwd: ui,
    stdio: "inherit",
  });
  project.provide("e2eUiDir", outDir);
  return () => rmSync(outDir, { recursive: true, force: true });
}

declare module "vitest" {
  export interface ProvidedContext {
    e2eUiDir: string;
  }
}
