// The update dialog's states and what moves it from one to the next. Closing
// it is its owner's business; `closable` says when a close is allowed.
import { foldProgress, NO_PROGRESS, type DownloadProgress, type ProgressMessage } from "./progress";

export type UpdateDialogState =
  | { phase: "prompt" }
  | { phase: "downloading"; progress: DownloadProgress }
  | { phase: "error"; message: string | null };

export type UpdateDialogEvent =
  /** "Update and restart" or "Try again": a fresh download. */
  | { type: "install" }
  | { type: "progress"; message: ProgressMessage }
  /** The download, its verification, the install or the restart failed. */
  | { type: "failed"; message: string | null };

export const PROMPT: UpdateDialogState = { phase: "prompt" };

export function nextDialogState(state: UpdateDialogState, event: UpdateDialogEvent): UpdateDialogState {
  switch (event.type) {
    case "install":
      return state.phase === "downloading" ? state : { phase: "downloading", progress: NO_PROGRESS };
    case "progress":
      return state.phase === "downloading" ? { phase: "downloading", progress: foldProgress(state.progress, event.message) } : state;
    case "failed":
      return state.phase === "downloading" ? { phase: "error", message: event.message } : state;
  }
}

/** How the dialog may be closed besides "Later" and "Dismiss": the backdrop and the cross, only in the prompt. */
export function closable(state: UpdateDialogState): { byBackdrop: boolean; byCross: boolean } {
  return { byBackdrop: state.phase === "prompt", byCross: state.phase === "prompt" };
}

/** The message of a thrown failure, or null when it carries none. */
export function failureMessage(error: unknown): string | null {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : null;
  return message !== null && message.trim() !== "" ? message : null;
}
