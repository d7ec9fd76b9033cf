// The rules of the import screen around the found cards: its steps, the
// review list's selection and labels, and the target deck drop-down.
import { isIconName } from "../deck-icon";
import { countOf } from "../decks/texts";
import type { Deck } from "../types";
import type { ImportKind, ImportSource } from "./sources";

export type ImportStep = "source" | "importing" | "review";

/** How long the "importing" step shows before the review. */
export const IMPORTING_MS = 1500;

/** The step indicator: a label each, and whether it is passed, current or still ahead. */
export const IMPORT_STEPS = [
  { step: "source", label: "Source" },
  { step: "importing", label: "Extract" },
  { step: "review", label: "Review" },
] as const satisfies readonly { step: ImportStep; label: string }[];

export type StepMark = "done" | "current" | "ahead";

/** Each step's mark while the screen is at `current`: passed steps show a check mark. */
export function stepMarks(current: ImportStep): StepMark[] {
  const at = IMPORT_STEPS.findIndex(({ step }) => step === current);
  return IMPORT_STEPS.map((_, index) => (index < at ? "done" : index === at ? "current" : "ahead"));
}

/** The three source tiles of the import screen. */
export const IMPORT_TILES = [
  { kind: "kivora", label: "Kivora file (.kivora)", hint: "Restore a previously exported Kivora deck" },
  { kind: "anki", label: "Anki deck (.apkg)", hint: "Import your existing Anki decks" },
  { kind: "csv", label: "CSV / TSV", hint: "Front, Back columns mapped directly" },
] as const satisfies readonly { kind: ImportKind; label: string; hint: string }[];

/** The "importing" step's first line: "Reading spreadsheet...", "Reading Anki deck..." or the file's deck name. */
export function readingLabel(source: Pick<ImportSource, "kind" | "sourceName">): string {
  const what = source.kind === "csv" ? "spreadsheet" : source.kind === "anki" ? "Anki deck" : source.sourceName;
  return `Reading ${what}...`;
}

export const EXTRACTING_LABEL = "Extracting question & answer pairs";

/** The target drop-down's value for a new deck. */
export const NEW_DECK = "new";
export type ImportTarget = typeof NEW_DECK | (string & {});

/** What the review step holds besides the source. */
export interface ReviewState {
  /** Indexes of the kept previews. */
  selected: ReadonlySet<number>;
  target: ImportTarget;
  newDeckName: string;
}

/** The review as it opens: every card kept, a new deck named after the source. */
export function startReview(source: Pick<ImportSource, "previews" | "sourceName">): ReviewState {
  return { selected: new Set(source.previews.keys()), target: NEW_DECK, newDeckName: source.sourceName };
}

/** The selection with one preview kept or discarded. */
export function toggleSelected(selected: ReadonlySet<number>, index: number): Set<number> {
  const next = new Set(selected);
  if (!next.delete(index)) next.add(index);
  return next;
}

/** "Extracted 12 cards". */
export const extractedHeading = (total: number): string => `Extracted ${countOf(total, "card")}`;

/** The footer's count, "3 of 12 selected", shown only while some are discarded. */
export function selectionSummary(selectedCount: number, total: number): string | null {
  return selectedCount === total ? null : `${selectedCount} of ${total} selected`;
}

/** The add button: "Add 3 cards". */
export const addButtonLabel = (selectedCount: number): string => `Add ${countOf(selectedCount, "card")}`;

/** The add button works when something is selected and no add is running. */
export const canAdd = (selectedCount: number, busy: boolean): boolean => selectedCount > 0 && !busy;

/** A preview row's toggle title. */
export const keepToggleTitle = (selected: boolean): string => (selected ? "Discard this card" : "Keep this card");

/** A preview row's position: "01", "02", ... */
export const previewPosition = (index: number): string => String(index + 1).padStart(2, "0");

/** A preview row's tags: the first two, separated by a space. */
export const previewTags = (tags: readonly string[]): string => tags.slice(0, 2).join(" ");

/** The target drop-down: "+ New deck", then every deck, with its emoji first when that is not an icon name. */
export function targetOptions(decks: readonly Pick<Deck, "id" | "name" | "emoji">[]): { value: ImportTarget; label: string }[] {
  return [
    { value: NEW_DECK, label: "+ New deck" },
    ...decks.map((deck) => ({ value: deck.id, label: isIconName(deck.emoji) || !deck.emoji ? deck.name : `${deck.emoji} ${deck.name}` })),
  ];
}
