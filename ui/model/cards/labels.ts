// The seven card types, their labels in each place they are named, the code
// languages, and the one-line label a card gets in the deck's card list.
import type { Card, CardType } from "../types";
import { clozePattern } from "./cloze";

/** The card types in the order of the editor's type buttons and the filter list. */
export const CARD_TYPES: readonly CardType[] = ["basic", "reverse", "cloze", "mc", "tf", "code", "image"];

const TYPE_LABELS: Record<CardType, string> = {
  basic: "Basic",
  reverse: "Reverse",
  cloze: "Cloze",
  mc: "Multiple Choice",
  tf: "T / F",
  code: "Code",
  image: "Image",
};

const EDITOR_LABELS: Record<CardType, string> = { ...TYPE_LABELS, tf: "True / False" };
const FILTER_LABELS: Record<CardType, string> = { ...EDITOR_LABELS, code: "Code Snippet" };

const isCardType = (type: string): type is CardType => Object.hasOwn(TYPE_LABELS, type);

const labelIn = (labels: Record<CardType, string>, type: string | null | undefined): string => {
  const id = type ?? "basic";
  return isCardType(id) ? labels[id] : id;
};

/** The label of the card preview and its "Type" figure; an unknown id is shown as itself. */
export const cardTypeLabel = (type: string | null | undefined): string => labelIn(TYPE_LABELS, type);

/** The label of the editors' type buttons. */
export const editorTypeLabel = (type: string | null | undefined): string => labelIn(EDITOR_LABELS, type);

/** The label of the type check boxes and chips of the card filter. */
export const filterTypeLabel = (type: string | null | undefined): string => labelIn(FILTER_LABELS, type);

/** A card's type, absent read as "basic". */
export const cardTypeOf = (card: Pick<Card, "type">): string => card.type ?? "basic";

/** The code languages in menu order; the first is the default. */
export const CODE_LANGUAGES = [
  "JavaScript", "Python", "Java", "C", "C++", "TypeScript", "HTML", "CSS",
  "SQL", "Swift", "Kotlin", "Rust", "Go", "PHP", "Ruby", "Other",
] as const;
export const DEFAULT_CODE_LANGUAGE = CODE_LANGUAGES[0];

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/**
 * The card's line in the deck's card list: cloze text with every blank shown as
 * "[…]", the question or the statement, otherwise the front. Cards that lack
 * their own member (older or imported ones) fall back to `front`.
 */
export function cardListLabel(card: Card): string {
  switch (cardTypeOf(card)) {
    case "cloze":
      return (card.text || text(card.front)).replace(clozePattern(), "[…]");
    case "mc":
      return card.question || text(card.front);
    case "tf":
      return card.statement || text(card.front);
    default:
      return text(card.front);
  }
}
