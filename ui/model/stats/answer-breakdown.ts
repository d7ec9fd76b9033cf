// The statistics screen's "Answer breakdown": every stored rating of the decks
// in range, as Easy, Good, Hard and Again.
import type { Deck, StatsRange } from "../types";
import { decksInRange } from "./range";

/** The panel's heading. */
export const ANSWER_BREAKDOWN_HEADING = "Answer breakdown";

/** The four kinds of answer, by stored rating quality. */
export type AnswerKind = "easy" | "good" | "hard" | "again";

/** One row of the breakdown. */
export interface AnswerShare {
  kind: AnswerKind;
  label: "Easy" | "Good" | "Hard" | "Again";
  count: number;
  /** Whole percent of all counted ratings; the four are rounded separately. */
  percent: number;
  /** "42%". */
  percentText: string;
  /** CSS colour of the bar. */
  colour: string;
}

/** The panel's hint and its four rows. */
export interface AnswerBreakdown {
  /** "all time", or "last " and the range value ("last 7d"). */
  hint: string;
  /** Easy, Good, Hard, Again. */
  rows: AnswerShare[];
}

const KINDS: readonly { kind: AnswerKind; label: AnswerShare["label"]; colour: string }[] = [
  { kind: "easy", label: "Easy", colour: "var(--cat-teal)" },
  { kind: "good", label: "Good", colour: "var(--cat-green)" },
  { kind: "hard", label: "Hard", colour: "var(--cat-gold)" },
  { kind: "again", label: "Again", colour: "var(--danger)" },
];

/** The kind of one stored rating quality; older files may hold any value of 0..5. */
export function answerKind(quality: number): AnswerKind {
  if (quality >= 5) return "easy";
  if (quality >= 4) return "good";
  if (quality >= 2) return "hard";
  return "again";
}

/** Ratings of every card of the decks studied in range (all decks for "all"), whatever day they were given. */
export function answerBreakdown(decks: readonly Deck[], range: StatsRange, now: Date): AnswerBreakdown {
  const counts: Record<AnswerKind, number> = { easy: 0, good: 0, hard: 0, again: 0 };
  for (const deck of decksInRange(decks, range, now)) {
    for (const card of deck.cards) {
      if (!Array.isArray(card.ratings)) continue;
      for (const quality of card.ratings) {
        if (typeof quality === "number" && Number.isFinite(quality)) counts[answerKind(quality)]++;
      }
    }
  }
  const sum = Math.max(1, counts.easy + counts.good + counts.hard + counts.again);
  return {
    hint: range === "all" ? "all time" : `last ${range}`,
    rows: KINDS.map(({ kind, label, colour }) => {
      const percent = Math.round((counts[kind] / sum) * 100);
      return { kind, label, count: counts[kind], percent, percentText: `${percent}%`, colour };
    }),
  };
}
