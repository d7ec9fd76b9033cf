// The fixed texts of import and export that the screens show.
import { countOf } from "../decks/texts";

export const IMPORT_MESSAGES = {
  pickerFailed: "Failed to open file picker",
  ankiFailed: "Failed to parse Anki deck",
  ankiEmpty: "No cards found in .apkg",
  csvEmpty: "No cards found - check Front,Back column format",
  deckFileEmpty: "No cards found in file",
  unsupportedDrop: "This file type is not supported",
  readFailed: "Failed to read file",
  deckNotFound: "Deck not found",
  selectOne: "Select at least one card",
  noValidRows: "No valid rows found",
  notAnkiFile: "Not a valid Anki deck file",
} as const;

export const importMessages = {
  /** The import screen's add: "Added 3 cards". */
  added: (n: number) => `Added ${countOf(n, "card")}`,
  /** The deck screen's deck-file and CSV imports: "3 cards imported". */
  importedIntoDeck: (n: number) => `${countOf(n, "card")} imported`,
  /** The deck screen's Anki import: "Imported 3 cards". */
  ankiImportedIntoDeck: (n: number) => `Imported ${countOf(n, "card")}`,
  importFailed: (reason: string) => `Import failed: ${reason}`,
} as const;

export const EXPORT_MESSAGES = {
  noDecks: "No decks to export",
} as const;

export const exportMessages = {
  deckFile: (fileName: string) => `Deck exported as ${fileName}`,
  deckText: (kind: "csv" | "tsv") => `Deck exported as ${kind.toUpperCase()}`,
  allDeckFiles: (n: number) => `Exported ${countOf(n, "deck")}`,
  allText: (kind: "csv" | "tsv") => `Exported all decks as ${kind.toUpperCase()}`,
} as const;

/** A message with its first letter upper-cased, as the host's error texts are shown. */
export const capitalised = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1);
