// Files for the import suite: a folder of files to choose or drop, the file
// every dialog answers with (KIVORA_PICK_FILE), Anki packages written by the
// host's fixture tool, and the data file read back from disk.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { App } from "../harness/app";
import { kivoraBinary } from "../harness/index";

/** The built tool that writes Anki packages (beside the host in the build folder). */
export function ankiFixtureTool(): string {
  return join(kivoraBinary(), "../../anki/tests/anki_fixture_tool");
}

export type AnkiLayout = "legacy" | "anki21" | "current";

export interface FileShelf {
  folder: string;
  /** The path every file dialog of the app answers with. */
  chosen: string;
  /** Makes `bytes` the file the next dialog returns. */
  choose(bytes: string | Uint8Array): void;
  /** Writes a file of this name and returns its path. */
  write(name: string, bytes: string | Uint8Array): string;
  /** A small Anki package: a Spanish deck with a reversed note, a cloze note and a note with markup. */
  ankiSample(layout: AnkiLayout): Uint8Array;
  /** A package of `notes` generated notes of mixed types. */
  ankiBench(notes: number, layout: "legacy" | "current"): Uint8Array;
  remove(): void;
}

export function fileShelf(): FileShelf {
  const folder = mkdtempSync(join(tmpdir(), "kivora-transfer-"));
  const chosen = join(folder, "chosen");
  const write = (name: string, bytes: string | Uint8Array) => {
    const path = join(folder, name);
    writeFileSync(path, bytes);
    return path;
  };
  const tool = (args: string[], name: string) => {
    if (!existsSync(ankiFixtureTool())) throw new Error(`${ankiFixtureTool()} is missing: build the anki_fixture_tool target`);
    const path = join(folder, name);
    execFileSync(ankiFixtureTool(), [args[0]!, path, ...args.slice(1)]);
    return new Uint8Array(readFileSync(path));
  };
  return {
    folder,
    chosen,
    choose: (bytes) => void writeFileSync(chosen, bytes),
    write,
    ankiSample: (layout) => tool(["sample", layout], `sample-${layout}.apkg`),
    ankiBench: (notes, layout) => tool(["bench", String(notes), layout], `bench-${notes}-${layout}.apkg`),
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

export interface StoredCard {
  id: string;
  type: string;
  front: string;
  back: string;
  tags: string[];
  [member: string]: unknown;
}

export interface StoredDeck {
  id: string;
  name: string;
  cards: StoredCard[];
  [member: string]: unknown;
}

export function storedDecks(app: App): StoredDeck[] {
  try {
    return (JSON.parse(readFileSync(join(app.dataDir, "kivora-data.json"), "utf8")) as { decks: StoredDeck[] }).decks;
  } catch {
    return [];
  }
}

export const TODAY = (() => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
})();
