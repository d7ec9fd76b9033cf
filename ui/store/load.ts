// Reading the data file into a document: a fresh one when there is no file,
// otherwise the parsed file, merged with the defaults and upgraded. A file
// that cannot be read or parsed is left untouched and the load fails.
import { invoke } from "../platform/native";
import { freshAppData } from "../model/defaults";
import { LOCAL_KEYS, readLocal } from "../platform/local-storage";
import type { AppData } from "../model/types";
import {
  inspectDocument,
  isRecord,
  mergeWithDefaults,
  resetStaleStreaks,
  upgradeDocument,
  upgradeSm2Cards,
} from "../model/upgrades";

export const MIGRATION_DEFERRED_MESSAGE =
  "v0.9.7 FSRS migration: pre-migration backup failed, deferring migration to next launch. Cards remain in SM-2 shape for this session.";

export class DataFileError extends Error {
  override name = "DataFileError";
}

/** A fresh document, with the theme the page already uses when one is stored. */
export function freshDocument(): AppData {
  const data = freshAppData();
  const theme = readLocal(LOCAL_KEYS.theme);
  if (theme === "light" || theme === "dark") data.settings.theme = theme;
  return data;
}

async function backupBeforeMigration(text: string): Promise<boolean> {
  try {
    return (await invoke<unknown>("backup_pre_migration_data", { data: text })) === true;
  } catch {
    return false;
  }
}

/** Writes a document and resolves once the host answered; a failed write is not an error. */
export type DocumentWrite = (data: AppData) => Promise<void>;

/** Reads, upgrades and (when the upgrade changed the file's shape) rewrites the data file through `write`. */
export async function readDocument(write: DocumentWrite, now: () => Date = () => new Date()): Promise<AppData> {
  let text: unknown;
  try {
    text = await invoke<unknown>("read_data");
  } catch (error) {
    throw new DataFileError(`the data file could not be read: ${String(error)}`);
  }
  if (text === null || text === undefined || text === "") return freshDocument();
  if (typeof text !== "string") throw new DataFileError("the data file reply was not text");

  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    throw new DataFileError(`the data file is not valid JSON: ${String(error)}`);
  }
  // Valid JSON that is not an object is not a document of ours: treat it like
  // unreadable content so that the file stays as the user left it.
  if (!isRecord(parsed)) throw new DataFileError("the data file does not hold a document");

  const { cardsToUpgrade, onboardingFlagSet } = inspectDocument(parsed);
  const data = mergeWithDefaults(parsed);
  upgradeDocument(data);
  resetStaleStreaks(data, now());

  if (cardsToUpgrade > 0 || onboardingFlagSet) {
    let rewrite = true;
    if (cardsToUpgrade > 0) {
      if (await backupBeforeMigration(text)) {
        upgradeSm2Cards(data);
      } else {
        console.warn(MIGRATION_DEFERRED_MESSAGE);
        rewrite = false;
      }
    }
    if (rewrite) await write(data);
  }
  return data;
}
