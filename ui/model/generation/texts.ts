// The create screen's fixed texts: badges, style labels, counts and messages.
import { countOf } from "../decks/texts";

const TYPE_BADGES: Readonly<Record<string, string>> = {
  basic: "Basic",
  reverse: "Reverse",
  cloze: "Cloze",
  tf: "T/F",
  mc: "MC",
  code: "Code",
};

const STYLE_LABELS: Readonly<Record<string, string>> = {
  mixed: "Mixed",
  simple: "Simple",
  "fill-in-blank": "Fill in blank",
  quiz: "Quiz",
};

/** A generated card's type badge; an unknown type shows as itself. */
export const typeBadge = (type: string): string => (Object.hasOwn(TYPE_BADGES, type) ? TYPE_BADGES[type]! : type);

/** A style's label; an unknown style shows as itself. */
export const styleLabel = (style: string): string => (Object.hasOwn(STYLE_LABELS, style) ? STYLE_LABELS[style]! : style);

/** "Generated 12 cards". */
export const generatedHeading = (n: number): string => `Generated ${countOf(n, "card")}`;

/** "Add 12 cards to Biology". */
export const addButtonLabel = (n: number, deckLabel: string): string => `Add ${countOf(n, "card")} to ${deckLabel}`;

/** "View all 4 generations". */
export const viewAllLabel = (n: number): string => `View all ${n} generations`;

export const GENERATION_MESSAGES = {
  signInFirst: "Please sign in first",
  addSource: "Add notes or upload a PDF first",
  pdfTooLarge: "PDF is too large. Maximum size is 10 MB.",
  noCards: "No cards were generated",
  failed: "Generation failed",
  deckNotFound: "Deck not found",
  added: (n: number) => `Added ${countOf(n, "card")}`,
  settingsApplied: "Settings applied - add your content and generate",
  deleteFailed: "Could not delete - try again",
  removed: "Generation removed",
} as const;

export const NO_HISTORY_TEXT = "No generations yet - your history will show up here after your first one.";
