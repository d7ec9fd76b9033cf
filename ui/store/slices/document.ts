// The document (the data file's contents) and its life: loading, changing and
// saving. Every change publishes a new AppData object built from the old one,
// sharing what did not change, so a view that selects one deck or one card
// re-renders only when that record changed. Any new document in the store is
// saved by the subscription below, except the one just loaded (already on
// disk) and the one put in place of a deleted file (written by the next change).
import { defaultStats, freshAppData } from "../../model/defaults";
import { invoke } from "../../platform/native";
import { DataFileError, readDocument } from "../load";
import type { Persistence } from "../persistence";
import type { AppData, Settings } from "../../model/types";
import type { SliceCreator } from "./types";

export interface DocumentState {
  appData: AppData | null;
  isDataLoaded: boolean;
  /** Why the data file could not be loaded (unreadable or not a document); null otherwise. While
   *  it is set no document is held, so nothing can be saved over the damaged file. */
  dataFileProblem: string | null;
}

/** The outcome of replacing the data file: done, or the host's reason. */
export type ReplaceOutcome = { ok: true } | { ok: false; error: string };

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
  /** Puts the automatic copy `name` in place of the data file and loads it: the saves already
   *  sent land first, the document in memory is never saved after it, and any study session is
   *  forgotten. The host keeps the replaced file (a backup, or a damaged file set aside). */
  restoreBackup(name: string): Promise<ReplaceOutcome>;
  /** After a failed load: moves the damaged data file aside and starts a fresh document. */
  startWithEmptyData(): Promise<ReplaceOutcome>;
  /** Sends the save still waiting for its frame and resolves once the host has answered every
   *  save: before the program restarts, so that no change stays behind in this page. */
  settleSaves(): Promise<void>;
}

export type DocumentSlice = DocumentState & DocumentActions;

export function createDocumentSlice(persistence: Persistence): SliceCreator<DocumentSlice> {
  return (set, get, api) => {
    let loading: Promise<void> | null = null;
    // The document that must not be saved when it enters the store.
    let unsavedDocument: AppData | null = null;
    // While the data file is being replaced, changes to the old document are not saved.
    let replacing = false;

    api.subscribe((state, previous) => {
      const { appData } = state;
      if (appData && appData !== previous.appData && appData !== unsavedDocument && !replacing) persistence.save(appData);
    });

    const showLoaded = (appData: AppData) => {
      unsavedDocument = appData;
      set({ appData, isDataLoaded: true, dataFileProblem: null });
    };

    /** Runs `change` on the data file once every save sent has landed, then loads the file anew. */
    const replaceDataFile = async (change: () => Promise<string | null>): Promise<ReplaceOutcome> => {
      if (replacing) return { ok: false, error: "the data file is already being replaced" };
      replacing = true;
      try {
        await persistence.drain();
        persistence.discard();
        const error = await change().catch((failure: unknown) => String(failure));
        if (error !== null) return { ok: false, error };
        get().forgetStudySession();
        const appData = await readDocument((data) => persistence.saveNow(data));
        set({ currentDeckId: null });
        showLoaded(appData);
        return { ok: true };
      } catch (error) {
        return { ok: false, error: String(error) };
      } finally {
        replacing = false;
      }
    };

    /** The host's reason from a command's `{error}` reply, or null when it succeeded. */
    const hostError = (reply: unknown): string | null =>
      typeof reply === "object" && reply !== null && "error" in reply ? String((reply as { error: unknown }).error) : null;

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
      dataFileProblem: null,

      loadData: () => {
        if (get().isDataLoaded) return Promise.resolve();
        loading ??= readDocument((data) => persistence.saveNow(data))
          .then(showLoaded, (error: unknown) => {
            if (error instanceof DataFileError) set({ dataFileProblem: error.message });
            throw error;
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
      restoreBackup: (name) => replaceDataFile(async () => hostError(await invoke<unknown>("restore_backup", { name }))),
      startWithEmptyData: () =>
        replaceDataFile(async () => {
          if (get().dataFileProblem === null) return "the data file was loaded";
          return hostError(await invoke<unknown>("set_aside_data_file"));
        }),
      settleSaves: () => persistence.drain(),
    };
  };
}
