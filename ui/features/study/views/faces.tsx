// What the study views show on a card's faces, beyond the faces of the card
// model: a multiple-choice card flipped like any other, and code as a code block.
import type { ReactNode } from "react";
import { correctIndex, type CardSide } from "../../../model/cards";
import type { Card } from "../../../model/types";
import { CardFace, CardText } from "../../decks";

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** The right option of a multiple-choice card, or its stored answer. */
function mcAnswer(card: Card): string {
  const option = Array.isArray(card.options) ? card.options[correctIndex(card)] : undefined;
  return typeof option === "string" && option.trim() !== "" ? option : text(card.back);
}

/**
 * One face of a card that is flipped. A multiple-choice card shown this way
 * (short of options to choose from) has its question in front and the right
 * option on the back.
 */
export function StudyFace({ card, side }: { card: Card; side: CardSide }) {
  if (card.type === "mc") {
    const question = card.question || text(card.front);
    return side === "front" ? (
      <CardText text={question} format="plain" className="card-face" />
    ) : (
      <div className="study-face-stack">
        <CardText text={question} format="plain" className="card-face study-face-muted" />
        <CardText text={mcAnswer(card)} format="plain" className="card-face" />
      </div>
    );
  }
  return <CardFace card={card} side={side} />;
}

/** A code card: its language in capitals, the code, and on the back the explanation. */
export function CodeFace({ card, side, footer }: { card: Card; side: CardSide; footer?: ReactNode }) {
  const language = text(card.language).trim();
  const explanation = text(card.back).trim();
  return (
    <div className="code-face">
      {language !== "" && <span className="code-language">{language.toUpperCase()}</span>}
      <pre className="code-block">
        <code>{text(card.front)}</code>
      </pre>
      {side === "back" && explanation !== "" && <CardText text={explanation} className="code-explanation" />}
      {footer}
    </div>
  );
}
