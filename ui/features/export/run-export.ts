// The export actions as the screens run them: the plan built from the store's
// document at the moment of choosing, delivered through the web view's download.
import { exportAllDeckFiles, exportAllDecks, exportDeck, IMPORT_MESSAGES, type ExportPlan } from "../../model/transfer";
import type { ExportKind } from "../../model/formats";
import { downloadText } from "../../platform/download";
import { findDeck, useAppStore } from "../../store/store";
import { deliverExport } from "./deliver";

const store = () => useAppStore.getState();
const decks = () => store().appData?.decks ?? [];
const deliver = (plan: ExportPlan) => deliverExport(plan, { download: downloadText, toast: (message) => store().showToast(message) });

/** One deck as a Kivora file, CSV or TSV. */
export function exportOneDeck(deckId: string, kind: ExportKind): Promise<void> {
  const deck = findDeck(store().appData, deckId);
  if (!deck) {
    store().showToast(IMPORT_MESSAGES.deckNotFound);
    return Promise.resolve();
  }
  return deliver(exportDeck(deck, kind));
}

/** Every deck: one Kivora file per deck, or one CSV or TSV with every card. */
export function exportEveryDeck(kind: ExportKind): Promise<void> {
  return deliver(exportAllDecks(decks(), kind));
}

/** The palette's "Export all decks": one Kivora file per deck. */
export function exportAllDecksAsFiles(): Promise<void> {
  return deliver(exportAllDeckFiles(decks()));
}
