// The selected card beside the list: its number and type, "Edit" and "Delete",
// the front and back with their math, the tags and the "Scheduling" figures.
import { memo } from "react";
import { Pencil, Trash2 } from "lucide-react";
import { cardListLabel, cardTypeLabel, cardTypeOf, imageSource } from "../../../model/cards";
import { cardNumber, schedulingFigures } from "../../../model/decks";
import type { Card } from "../../../model/types";
import { CardFace, CardText } from "../faces";

export interface CardPreviewProps {
  card: Card;
  /** The card's place in the visible list (0-based). */
  index: number;
  onEdit(): void;
  onDelete(): void;
}

/** "Card #03 · BASIC": the eyebrow of the preview and of the editor on an existing card. */
export const cardEyebrow = (index: number, card: Card): string => `Card ${cardNumber(index)} · ${cardTypeLabel(card.type).toUpperCase()}`;

export const CardPreview = memo(function CardPreview({ card, index, onEdit, onDelete }: CardPreviewProps) {
  const type = cardTypeOf(card);
  const isImage = type === "image";
  const back = typeof card.back === "string" ? card.back : "";
  const tags = Array.isArray(card.tags) ? card.tags : [];
  return (
    <section className="deck-panel card-preview" aria-label="Card preview">
      <header className="deck-panel-header">
        <span className="deck-eyebrow">{cardEyebrow(index, card)}</span>
        <div className="deck-panel-actions">
          <button type="button" className="btn btn-ghost btn-small" onClick={onEdit}>
            <Pencil size={14} aria-hidden="true" />
            Edit
          </button>
          <button type="button" className="btn btn-danger-soft btn-small" onClick={onDelete}>
            <Trash2 size={14} aria-hidden="true" />
            Delete
          </button>
        </div>
      </header>

      <div className="preview-section">
        <h3 className="preview-label">Front</h3>
        {isImage ? (
          imageSource(card) ? <CardFace card={card} side="front" className="preview-image" /> : <p className="preview-muted">No image</p>
        ) : type === "code" ? (
          <CardFace card={card} side="front" className="preview-text preview-code" />
        ) : (
          <CardText text={cardListLabel(card)} className="preview-text preview-front" />
        )}
      </div>
      {back !== "" && (
        <div className="preview-section">
          <h3 className="preview-label">{isImage ? "Caption" : "Back"}</h3>
          <CardText text={back} className="preview-text" />
        </div>
      )}
      {tags.length > 0 && (
        <div className="preview-section">
          <h3 className="preview-label">Tags</h3>
          <div className="preview-tags">
            {tags.map((tag, position) => (
              <span key={position} className="card-pill">
                #{tag}
              </span>
            ))}
          </div>
        </div>
      )}
      <div className="preview-section">
        <h3 className="preview-label">Scheduling</h3>
        <dl className="scheduling-grid">
          {schedulingFigures(card).map((figure) => (
            <div key={figure.label} className="scheduling-figure">
              <dt>{figure.label}</dt>
              <dd>{figure.value}</dd>
            </div>
          ))}
        </dl>
      </div>
    </section>
  );
});
