// Files dropped on the import screen: where the drop landed and what kind of
// file it is.
import { previewFromCsv, previewFromDeckFile, type SourceRead } from "./sources";
import { IMPORT_MESSAGES } from "./texts";

export type DroppedKind = "kivora" | "apkg" | "csv" | "tsv";

const DROPPABLE: readonly string[] = ["kivora", "apkg", "csv", "tsv"];

/** The kind of a dropped file by the text after the last "." of its path or name, any case; null for any other. */
export function droppedFileKind(path: string): DroppedKind | null {
  const extension = path.slice(path.lastIndexOf(".") + 1).toLowerCase();
  return path.includes(".") && DROPPABLE.includes(extension) ? (extension as DroppedKind) : null;
}

export interface ZoneRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * True when a drag position lies inside the drop zone. The window reports
 * physical pixels, the page lays out in CSS pixels: the position is divided by
 * the device pixel ratio first.
 */
export function isInDropZone(zone: ZoneRect, x: number, y: number, devicePixelRatio = 1): boolean {
  const ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  const px = x / ratio;
  const py = y / ratio;
  return px >= zone.left && px <= zone.right && py >= zone.top && py <= zone.bottom;
}

/**
 * What the text of a dropped .kivora, .csv or .tsv file gives (`read_dropped_file`);
 * null, the host's answer for an unreadable file, is "Failed to read file".
 */
export function previewFromDroppedText(kind: Exclude<DroppedKind, "apkg">, text: string | null, now: Date = new Date()): SourceRead {
  if (typeof text !== "string") return { ok: false, message: IMPORT_MESSAGES.readFailed };
  return kind === "kivora" ? previewFromDeckFile(text, now) : previewFromCsv(text, now);
}
