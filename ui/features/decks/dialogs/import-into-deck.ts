// The deck screen's import: asks the host for a file of the chosen kind and
// appends every card it holds to the deck, then says how it went. A cancelled
// dialog does nothing; nothing is written unless cards were found.
import { IMPORT_MESSAGES, importIntoDeck, importMessages, type DeckImportOutcome, type DeckImportSource, type ImportKind } from "../../../model/transfer";
import { invoke } from "../../../platform/native";
import { useAppStore } from "../../../store/store";

const store = () => useAppStore.getState();

const reasonOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** What the host's picker returned for `kind`, or the message to show when it could not run. */
async function pickSource(kind: ImportKind): Promise<DeckImportSource | null | { message: string }> {
  if (kind === "anki") {
    try {
      return { kind, result: await invoke<unknown>("parse_anki_decks") };
    } catch (error) {
      console.error("[import] parse_anki_decks failed:", error);
      return { message: importMessages.importFailed(reasonOf(error)) };
    }
  }
  let text: unknown;
  try {
    text = await invoke<unknown>(kind === "csv" ? "pick_csv" : "pick_kivora_file");
  } catch (error) {
    console.error(`[import] the ${kind} picker failed:`, error);
    return { message: IMPORT_MESSAGES.pickerFailed };
  }
  return typeof text === "string" ? { kind, text } : null;
}

export async function importFileIntoDeck(deckId: string, kind: ImportKind): Promise<void> {
  const source = await pickSource(kind);
  if (source === null) return;
  if ("message" in source) {
    store().showToast(source.message);
    return;
  }
  // Read against the document as it is once the file has arrived.
  let outcome = { ok: false, message: IMPORT_MESSAGES.deckNotFound } as DeckImportOutcome;
  store().updateDocument((data) => {
    outcome = importIntoDeck(data, deckId, source);
    return outcome.ok ? outcome.data : data;
  });
  const message = outcome.ok ? outcome.toast : outcome.message;
  if (message !== null) store().showToast(message);
}
