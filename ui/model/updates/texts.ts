// What the update dialog says.

export const UPDATE_TEXTS = {
  label: "Update available",
  noNotes: "A new version of Kivora is ready to install.",
  failedFallback: "Something went wrong installing the update.",
  later: "Later",
  install: "Update and restart",
  installing: "Installing…",
  dismiss: "Dismiss",
  retry: "Try again",
  close: "Close",
  checkFailed: "Update check failed:",
} as const;

export function updateHeading(version: string): string {
  return `Kivora ${version}`;
}

/** "Downloading update — 25%" once some is known, "Downloading update…" before. */
export function downloadingText(percent: number): string {
  return percent > 0 ? `Downloading update — ${percent}%` : "Downloading update…";
}

export function errorText(message: string | null): string {
  return message ?? UPDATE_TEXTS.failedFallback;
}
