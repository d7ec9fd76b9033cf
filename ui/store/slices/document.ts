// The document (the data file's contents) and its life: loading, changing and
// saving. Every change publishes a new AppData object built from the old one,
// sharing what did not change, so a view that selects one deck or one card
// re-renders only when that record changed. Any new document in the store is
// saved by the subscription below, except the one just loaded (already on
// disk) and the one put in place of a deleted file (written by the next change).
import { defaultStats, freshAppData } from "../../model/defaults";
import { readDocument } from "../load";
import type { Persistence } from "../persistence";
import type { AppData, Settings } from "../../model/types";
import type { SliceCreator } from "./types";

export interface DocumentState {
  appData: AppData | null;
  isDataLoaded: boolean;
}

export interface DocumentActions {
  /** Loads and upgrades the data file once; concurrent calls share one load. Rejects when the file cannot be read or parsed. */
  loadData(): Promise<void>;
  /** Publishes a shallow copy of the document, so views redraw, and saves it. */
  saveData(): void;
  /** Replaces the document with `recipe`'s result and saves it. The recipe must not change its
   *  argument: it returns new objects for what changes and reuses the rest. Returning the same
   *  document means no change. Does nothing while no document is loaded. */
  updateDocument(recipe: (data: AppData) => AppData): void;
  updateSettings(partial: Partial<Settings>): void;
  /** Empties the decks and the statistics, keeps the settings, saves, and forgets any study session. */
  resetData(): void;
  /** Replaces the document in memory with a fresh one that keeps only the theme, without
   *  saving, and forgets the current deck: used once the data file itself was deleted, so
   *  that nothing of the old document is written back by a later save. */
  discardDocument(): void;
  /** Deletes the data file once the write in flight has landed, never followed by a save of the
   *  old document, and discards the document and any study session in memory. True when the
   *  host removed the file. */
  deleteDataFile(): Promise<boolean>;
}

export type DocumentSlice = DocumentState & DocumentActions;

export function createDocumentSlice(persistence: Persistence): SliceCreator<DocumentSlice> {
  return (set, get, api) => {
    let loading: Promise<void> | null = null;
    // The document that must not be saved when it enters the store.
    let unsavedDocument: AppData | null = null;

    api.subscribe((state, previous) => {
      const { appData } = state;
      if (appData && appData !== previous.appData && appData !== unsavedDocument) persistence.save(appData);
    });

    const updateDocument = (recipe: (data: AppData) => AppData) => {
      const current = get().appData;
      if (!current) return;
      const next = recipe(current);
      if (next !== current) set({ appData: next });
    };

    const discardDocument = () => {
      persistence.discard();
      const fresh = freshAppData();
      const theme = get().appData?.settings.theme;
      if (theme) fresh.settings.theme = theme;
      unsavedDocument = fresh;
      set({ appData: fresh, currentDeckId: null });
    };

    return {
      appData: null,
      isDataLoaded: false,

      loadData: () => {
        if (get().isDataLoaded) return Promise.resolve();
        loading ??= readDocument((data) => persistence.saveNow(data))
          .then((appData) => {
            unsavedDocument = appData;
            set({ appData, isDataLoaded: true });
          })
          .finally(() => {
            loading = null;
          });
        return loading;
      },
      saveData: () => updateDocument((data) => ({ ...data })),
      updateDocument,
      updateSettings: (partial) => updateDocument((data) => ({ ...data, settings: { ...data.settings, ...partial } })),
      resetData: () => {
        get().forgetStudySession();
        updateDocument((data) => ({ ...data, decks: [], stats: defaultStats() }));
      },
      discardDocument,
      deleteDataFile: async () => {
        get().forgetStudySession();
        discardDocument();
        return persistence.remove();
      },
    };
  };
}
