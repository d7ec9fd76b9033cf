// The "Scheduling" block of the deck screen's card preview.
import type { Card } from "../types";
import { cardTypeLabel } from "../cards/labels";

export interface SchedulingFigure {
  label: string;
  value: string;
}

export function schedulingFigures(card: Card): SchedulingFigure[] {
  const difficulty = typeof card.fsrsDifficulty === "number" && Number.isFinite(card.fsrsDifficulty) ? card.fsrsDifficulty : 5;
  return [
    { label: "Interval", value: card.interval ? `${card.interval}d` : "New" },
    { label: "Difficulty", value: difficulty.toFixed(2) },
    { label: "Reviews", value: String(card.reps ?? 0) },
    { label: "Correct", value: String(card.correctCount ?? 0) },
    { label: "Type", value: cardTypeLabel(card.type) },
    { label: "Due", value: card.due ? card.due : "Now" },
  ];
}
