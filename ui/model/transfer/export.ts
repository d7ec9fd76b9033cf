// Exports as files to hand to the download: what each export writes, under
// which name and type, and the message once it is handed over.
import { writeDeckFile } from "../formats/deck-file";
import { cardsToDelimitedText, decksToDelimitedText } from "../formats/export-columns";
import { EXPORT_MIME, exportFileName, type ExportKind } from "../formats/file-names";
import type { Deck } from "../types";
import { EXPORT_MESSAGES, exportMessages } from "./texts";

export interface ExportFile {
  text: string;
  fileName: string;
  mime: string;
}

/** The files of one export, one download each in order, and the message after the last. */
export interface ExportPlan {
  files: ExportFile[];
  toast: string;
}

const DELIMITERS = { csv: ",", tsv: "\t" } as const;

/** The export dialog's tiles. */
export const EXPORT_TILES = [
  { kind: "kivora", label: "Kivora file (.kivora)", hint: "Full backup - preserves scheduling progress" },
  { kind: "csv", label: "CSV", hint: "Comma-separated, opens in any spreadsheet app" },
  { kind: "tsv", label: "TSV", hint: "Tab-separated, opens in any spreadsheet app" },
] as const satisfies readonly { kind: ExportKind; label: string; hint: string }[];

/** The export dialog's title: for one deck, or for all decks when no name is given. */
export const exportDialogTitle = (deckName: string | null): string => (deckName === null ? "Export all decks" : `Export "${deckName}"`);

function deckFile(deck: Deck, now: Date): ExportFile {
  return { text: writeDeckFile(deck, now), fileName: exportFileName(deck.name, "kivora", now), mime: EXPORT_MIME.kivora };
}

/** One deck as a Kivora file, CSV or TSV (the text exports have no "Deck" column). */
export function exportDeck(deck: Deck, kind: ExportKind, now: Date = new Date()): ExportPlan {
  if (kind === "kivora") {
    const file = deckFile(deck, now);
    return { files: [file], toast: exportMessages.deckFile(file.fileName) };
  }
  const file = { text: cardsToDelimitedText(deck.cards, DELIMITERS[kind]), fileName: exportFileName(deck.name, kind, now), mime: EXPORT_MIME[kind] };
  return { files: [file], toast: exportMessages.deckText(kind) };
}

/** One Kivora file per deck, in deck order. */
export function exportAllDeckFiles(decks: readonly Deck[], now: Date = new Date()): ExportPlan {
  if (decks.length === 0) return { files: [], toast: EXPORT_MESSAGES.noDecks };
  return { files: decks.map((deck) => deckFile(deck, now)), toast: exportMessages.allDeckFiles(decks.length) };
}

/** Every card of every deck in one CSV or TSV file, led by the "Deck" column. */
export function exportAllDelimited(decks: readonly Deck[], kind: "csv" | "tsv", now: Date = new Date()): ExportPlan {
  if (decks.length === 0) return { files: [], toast: EXPORT_MESSAGES.noDecks };
  const file = { text: decksToDelimitedText(decks, DELIMITERS[kind]), fileName: exportFileName(null, kind, now), mime: EXPORT_MIME[kind] };
  return { files: [file], toast: exportMessages.allText(kind) };
}

/** The all-decks export of the dialog's tile. */
export function exportAllDecks(decks: readonly Deck[], kind: ExportKind, now: Date = new Date()): ExportPlan {
  return kind === "kivora" ? exportAllDeckFiles(decks, now) : exportAllDelimited(decks, kind, now);
}
