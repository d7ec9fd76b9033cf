// The HTML of a card's front and back faces as study views and previews insert it.
import type { Card } from "../types";
import { clozePattern } from "./cloze";
import { escapeHtml } from "./html";
import { renderMiniMarkdown, renderRichText } from "./markdown";

export type CardSide = "front" | "back";

export const CLOZE_BLANK_STYLE =
  "display:inline-block;border-bottom:2px solid var(--fg);min-width:60px;margin:0 4px;height:1.2em;vertical-align:bottom";
export const CLOZE_ANSWER_STYLE = "color:var(--accent-strong);font-weight:600";
export const IMAGE_FACE_STYLE = "display:flex;flex-direction:column;align-items:center;justify-content:center;width:100%";
export const IMAGE_STYLE = "max-width:100%;max-height:320px;object-fit:contain;border-radius:8px;display:block;margin:0 auto";

const BLANK_HTML = `<span style="${CLOZE_BLANK_STYLE}"></span>`;
// Inside a formula a blank is an underlined gap and an answer keeps the
// highlight through the one style formulas are trusted with.
const MATH_BLANK = String.raw`\underline{\qquad}`;
const mathAnswer = (answer: string): string => String.raw`\htmlStyle{${CLOZE_ANSWER_STYLE}}{${answer}}`;

const SAFE_IMAGE_SOURCE = /^(?:data:image\/|\/|\.\/|https:\/\/)/i;

/** The image an image card shows: `imageUrl`, else `imageData`, and only from a safe kind of address. */
export function imageSource(card: Pick<Card, "imageUrl" | "imageData">): string | null {
  const source = card.imageUrl || card.imageData;
  return typeof source === "string" && SAFE_IMAGE_SOURCE.test(source) ? source : null;
}

function clozeFace(text: string, side: CardSide): string {
  if (side === "front") {
    return renderRichText(text, {
      rewriteHtml: (html) => html.replace(clozePattern(), BLANK_HTML),
      rewriteMath: (source) => source.replace(clozePattern(), MATH_BLANK),
    });
  }
  return renderRichText(text, {
    rewriteHtml: (html) => html.replace(clozePattern(), `<span style="${CLOZE_ANSWER_STYLE}">$1</span>`),
    rewriteMath: (source) => source.replace(clozePattern(), (_marker, answer: string) => mathAnswer(answer)),
    trustedMathStyle: CLOZE_ANSWER_STYLE,
  });
}

function imageFace(card: Card): string {
  const source = imageSource(card);
  if (source === null) return "";
  return `<div style="${IMAGE_FACE_STYLE}"><img src="${escapeHtml(source)}" style="${IMAGE_STYLE}"></div>`;
}

/** The HTML of one face. A card without `type` is a basic card. */
export function cardFaceHtml(card: Card, side: CardSide): string {
  switch (card.type ?? "basic") {
    case "basic":
      return renderMiniMarkdown(side === "front" ? card.front : card.back);
    case "reverse":
      return renderMiniMarkdown(side === "front" ? card.back : card.front);
    case "cloze":
      return clozeFace(card.text || card.front || "", side);
    case "image":
      return side === "front" ? imageFace(card) : renderMiniMarkdown(card.back);
    case "code":
      // Source code keeps its backslash-parenthesis pairs (regular expressions, escapes) as text.
      return renderRichText(card.front ?? "", { math: false });
    default:
      return renderMiniMarkdown(card.front);
  }
}
