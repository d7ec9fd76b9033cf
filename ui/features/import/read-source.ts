// Where the import screen's files come from: the three pickers, a path the
// window reports as dropped on it, and a file the browser hands the page.
// Each reading ends in cards found, a message for a toast, the drop zone's
// notice of an unsupported file, or nothing at all (a dismissed dialog).
import {
  droppedFileKind,
  IMPORT_MESSAGES,
  previewFromAnki,
  previewFromCsv,
  previewFromDeckFile,
  previewFromDroppedText,
  type ImportKind,
  type ImportSource,
  type SourceRead,
} from "../../model/transfer";
import { parseApkgBytes } from "../../platform/anki-package";
import { invoke } from "../../platform/native";

export type Reading =
  | { outcome: "found"; source: ImportSource }
  | { outcome: "message"; message: string }
  | { outcome: "unsupported" }
  | { outcome: "cancelled" };

const CANCELLED: Reading = { outcome: "cancelled" };
const UNSUPPORTED: Reading = { outcome: "unsupported" };
const message = (text: string): Reading => ({ outcome: "message", message: text });
const fromRead = (read: SourceRead): Reading => (read.ok ? { outcome: "found", source: read.source } : message(read.message));

/** The Anki reader's record, or the message of a reading that could not run. */
async function ankiReading(read: () => Promise<unknown>): Promise<Reading> {
  let record: unknown;
  try {
    record = await read();
  } catch {
    return message(IMPORT_MESSAGES.ankiFailed);
  }
  return fromRead(previewFromAnki(record));
}

/** A source tile: its file dialog, then the reader of its kind. */
export async function pickSource(kind: ImportKind): Promise<Reading> {
  if (kind === "anki") return ankiReading(() => invoke("parse_anki_decks"));
  let text: unknown;
  try {
    text = await invoke(kind === "csv" ? "pick_csv" : "pick_kivora_file");
  } catch {
    return message(IMPORT_MESSAGES.pickerFailed);
  }
  if (typeof text !== "string") return CANCELLED;
  return fromRead(kind === "csv" ? previewFromCsv(text) : previewFromDeckFile(text));
}

/** A file the window saw dropped on the drop zone, by its path. */
export async function readDroppedPath(path: string): Promise<Reading> {
  const kind = droppedFileKind(path);
  if (!kind) return UNSUPPORTED;
  if (kind === "apkg") return ankiReading(() => invoke("parse_dropped_apkg", { path }));
  let text: unknown;
  try {
    text = await invoke("read_dropped_file", { path });
  } catch {
    text = null;
  }
  return fromRead(previewFromDroppedText(kind, typeof text === "string" ? text : null));
}

/**
 * The text of a file's bytes as the host would read it: UTF-8 only, a
 * byte-order mark kept; null for any other encoding.
 */
export function utf8Text(bytes: ArrayBuffer): string | null {
  try {
    return new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return null;
  }
}

/** A file dropped on the page in browser mode, where it has no path: read here, an Anki package by the host from its bytes. */
export async function readDroppedFile(file: File): Promise<Reading> {
  const kind = droppedFileKind(file.name);
  if (!kind) return UNSUPPORTED;
  if (kind === "apkg") return ankiReading(async () => parseApkgBytes(new Uint8Array(await file.arrayBuffer()), file.name));
  let text: string | null;
  try {
    text = utf8Text(await file.arrayBuffer());
  } catch {
    text = null;
  }
  return fromRead(previewFromDroppedText(kind, text));
}
