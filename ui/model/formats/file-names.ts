// Names and types of exported files.
import { localDateKey } from "../dates";

export type ExportKind = "kivora" | "csv" | "tsv";

export const EXPORT_MIME: Readonly<Record<ExportKind, string>> = {
  kivora: "application/json",
  csv: "text/csv;charset=utf-8;",
  tsv: "text/tab-separated-values;charset=utf-8;",
};

/**
 * The file name of an export. One deck: its name and ".kivora", or its name,
 * "-", today's local date key and ".csv"/".tsv". All decks (`deckName` null):
 * "kivora-all-decks-", the date key and the extension. Characters a file system
 * refuses are left for the download to replace.
 */
export function exportFileName(deckName: string | null, kind: ExportKind, now: Date = new Date()): string {
  if (kind === "kivora" && deckName !== null) return `${deckName}.kivora`;
  return `${deckName ?? "kivora-all-decks"}-${localDateKey(now)}.${kind}`;
}
