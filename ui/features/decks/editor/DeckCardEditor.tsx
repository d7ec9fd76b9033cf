// The deck screen's card editor, in place of the card preview: the fields of
// every type with their own values while it is open, "Save" and "Cancel", and
// the validation message under the fields.
import { useEffect, useRef } from "react";
import type { CardEditorValues } from "../../../model/cards";
import type { CardType } from "../../../model/types";
import { CardFields } from "./CardFields";

export interface DeckCardEditorProps {
  /** "New Card", or the edited card's position and type. */
  eyebrow: string;
  values: CardEditorValues;
  error: string | null;
  onPatch(patch: Partial<CardEditorValues>): void;
  onType(type: CardType): void;
  onSave(): void;
  onCancel(): void;
}

export function DeckCardEditor({ eyebrow, values, error, onPatch, onType, onSave, onCancel }: DeckCardEditorProps) {
  const errorLine = useRef<HTMLParagraphElement>(null);
  // A message below the fold would go unseen after "Save" at the top.
  useEffect(() => {
    if (error) errorLine.current?.scrollIntoView({ block: "nearest" });
  }, [error]);
  return (
    <section className="deck-panel card-editor" aria-label="Card editor">
      <header className="deck-panel-header">
        <span className="deck-eyebrow">{eyebrow}</span>
        <div className="deck-panel-actions">
          <button type="button" className="btn btn-ghost btn-small" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="btn btn-primary btn-small" onClick={onSave}>
            Save
          </button>
        </div>
      </header>
      <CardFields idPrefix="deck-editor" variant="panel" values={values} onPatch={onPatch} onType={onType} focusFirstField />
      {error && (
        <p ref={errorLine} className="editor-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
