// The results screen's figures and texts, from a finished session.
import { isCorrectRating } from "../progress/session-xp";
import type { StudySession } from "../types";
import { MIXED } from "./session";

export const RESULTS_HEADING = "Session complete";

/** A session time: "59s", "1m", "1m 1s". */
export function formatDuration(ms: number): string {
  const seconds = Math.floor(Math.max(0, Number.isFinite(ms) ? ms : 0) / 1000);
  if (seconds < 60) return `${seconds}s`;
  const minutes = Math.floor(seconds / 60);
  const rest = seconds % 60;
  return rest > 0 ? `${minutes}m ${rest}s` : `${minutes}m`;
}

/** The headline under the accuracy ring, for an accuracy of `percent`. */
export function resultsHeadline(percent: number): string {
  if (percent >= 90) return "Excellent work.";
  if (percent >= 75) return "Solid run.";
  if (percent >= 50) return "Keep going.";
  return "Try again.";
}

export interface ResultFigures {
  /** Accuracy in whole percent. */
  percent: number;
  cards: number;
  correct: number;
  /** "+N" when XP was earned, else "0". */
  xpText: string;
  /** The session time, or "-" when it is unknown. */
  time: string;
}

export function resultFigures(
  session: Pick<StudySession, "accuracy" | "totalRated" | "ratings" | "earnedXp" | "elapsedMs">,
): ResultFigures {
  const xp = typeof session.earnedXp === "number" ? session.earnedXp : 0;
  const elapsed = session.elapsedMs;
  return {
    percent: Math.round(100 * (typeof session.accuracy === "number" ? session.accuracy : 0)),
    cards: typeof session.totalRated === "number" ? session.totalRated : session.ratings.length,
    correct: session.ratings.filter(isCorrectRating).length,
    xpText: xp > 0 ? `+${xp}` : "0",
    time: typeof elapsed === "number" && Number.isFinite(elapsed) ? formatDuration(elapsed) : "-",
  };
}

/** The button back from the results: to the decks list after an all-decks session, else to the deck. */
export function backLabel(session: Pick<StudySession, "deckId">): "Back to decks" | "Back to deck" {
  return session.deckId === MIXED ? "Back to decks" : "Back to deck";
}
