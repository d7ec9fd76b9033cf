// The settings screen's data, help and footer texts.

export const DATA_FILE_NAME = "kivora-data.json";
/** The data section's heading. */
export const DATA_TITLE = "Your data is stored locally";
/** Followed by the data file's path in a monospaced font, then `DATA_AFTER_PATH`. */
export const DATA_BEFORE_PATH = "Saved only on this device, at";
/** The data section's text after the path. */
export const DATA_AFTER_PATH = ". Reinstalling, resetting your PC, or switching computers will erase it unless you export first.";

/** Texts of the help rows. */
export const WHATS_NEW_LABEL = "What's new";
export const SHORTCUTS_LABEL = "Keyboard shortcuts";
export const SHORTCUTS_HINT = "View all keyboard shortcuts available in the app.";
export const SHORTCUTS_BUTTON = "View shortcuts";

/**
 * The data file's path in the data folder the host reports, written with "~"
 * for the home folder when `home` is given; just the file name when the folder
 * is unknown (a page outside the host).
 */
export function dataFilePath(dataDir: string | null | undefined, home?: string | null): string {
  const folder = (dataDir ?? "").replace(/[\\/]+$/, "");
  if (folder === "") return DATA_FILE_NAME;
  const homeFolder = (home ?? "").replace(/[\\/]+$/, "");
  const shown = homeFolder !== "" && folder.startsWith(`${homeFolder}/`) ? `~${folder.slice(homeFolder.length)}` : folder;
  return `${shown}/${DATA_FILE_NAME}`;
}

/** The "What's new" row's hint: "Version: 0.9.7". */
export const whatsNewHint = (version: string): string => `Version: ${version}`;

/** The footer's left button: "Kivora · 0.9.7". */
export const footerVersion = (version: string): string => `Kivora · ${version}`;

/** The footer's right text: "FSRS-6 · 120 reviews logged" (0 when missing). */
export function reviewsLogged(totalReviewed: unknown): string {
  const count = typeof totalReviewed === "number" && Number.isFinite(totalReviewed) ? totalReviewed : 0;
  return `FSRS-6 · ${count} reviews logged`;
}
