// Card content as HTML: a face of a card, or a piece of card text, with its
// mini-markdown and its math typeset. The HTML comes from the card model, which
// escapes every character of user text and lets only typeset math through.
import { useMemo } from "react";
import "katex/dist/katex.min.css";
import { cardFaceHtml, renderRichText, type CardSide } from "../../../model/cards";
import type { Card } from "../../../model/types";
import "./faces.css";

export interface CardFaceProps {
  card: Card;
  side: CardSide;
  className?: string;
}

/** One face of a card, as study views and previews show it. */
export function CardFace({ card, side, className }: CardFaceProps) {
  const html = useMemo(() => cardFaceHtml(card, side), [card, side]);
  return <div className={`rich-text card-face ${className ?? ""}`} data-side={side} dangerouslySetInnerHTML={{ __html: html }} />;
}

export interface CardTextProps {
  text: string;
  /** "markdown": code spans, bold, italics and line breaks; "plain": the text as it is. */
  format?: "markdown" | "plain";
  /** Typeset math (on by default; source code keeps its backslash pairs as text). */
  math?: boolean;
  /** One line, cut with an ellipsis, display math set inline (list rows). */
  singleLine?: boolean;
  className?: string;
}

/** A piece of card text: a list label, a question, an option. */
export function CardText({ text, format = "markdown", math = true, singleLine = false, className }: CardTextProps) {
  const html = useMemo(
    () => renderRichText(text, { markdown: format === "markdown", math, inlineDisplay: singleLine }),
    [text, format, math, singleLine],
  );
  const Tag = singleLine ? "span" : "div";
  return (
    <Tag
      className={`rich-text ${singleLine ? "rich-text-line" : ""} ${className ?? ""}`}
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}
