// Loads the interface's own TypeScript modules into a node benchmark: they are
// bundled once with the interface's Vite into a temporary folder and imported
// from there, so what runs is what the app ships.

import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "vite";

const uiDir = fileURLToPath(new URL("../ui/", import.meta.url));

/**
 * Bundles `entries` (name -> path under ui/), imports each bundle and hands the
 * modules to `run` in the order given; the temporary folder goes afterwards.
 */
export async function withUiModules(entries, run) {
  const outDir = mkdtempSync(join(tmpdir(), "kivora-bench-"));
  try {
    const input = Object.fromEntries(Object.entries(entries).map(([name, path]) => [name, join(uiDir, path)]));
    await build({
      configFile: false,
      root: uiDir,
      logLevel: "silent",
      build: {
        ssr: true,
        outDir,
        emptyOutDir: true,
        minify: false,
        target: "node20",
        rollupOptions: { input, output: { format: "es", entryFileNames: "[name].mjs" } },
      },
    });
    const modules = await Promise.all(
      Object.keys(entries).map((name) => import(pathToFileURL(join(outDir, `${name}.mjs`)).href)),
    );
    return await run(...modules);
  } finally {
    rmSync(outDir, { recursive: true, force: true });
  }
}
