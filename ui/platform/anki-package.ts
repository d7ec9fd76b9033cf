// Anki packages read by the host's native reader. A dropped file in browser mode
// has no path the host could open, so its bytes are sent instead.
import { invokeWithBytes } from "./native";

/** One note of the package as a plain card. */
export interface AnkiCard {
  type: "basic" | "reverse" | "cloze";
  front: string;
  back: string;
  /** Cloze cards: the text with Kivora's markers; null otherwise. */
  text: string | null;
  tags: string[];
}

/** What the reader gives: one deck, or why the package could not be read. */
export type AnkiPackageResult = { decks: { name: string; cards: AnkiCard[] }[] } | { error: string };

/**
 * Reads a package the page holds (a dropped file's bytes) as `parse_dropped_apkg`
 * reads a file; `fileName` names the deck when the collection names none.
 * Rejects when the command could not run (outside the host, a refused request).
 */
export function parseApkgBytes(bytes: Uint8Array<ArrayBuffer>, fileName?: string): Promise<AnkiPackageResult> {
  return invokeWithBytes<AnkiPackageResult>("parse_apkg_bytes", bytes, fileName === undefined ? {} : { name: fileName });
}
