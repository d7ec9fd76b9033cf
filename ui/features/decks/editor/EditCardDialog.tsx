// The "Edit card" dialog a study session opens on its current card. It hands
// back the validated fields to lay over the card, a cancel, or a request to move
// the card to another deck; the session applies each. Switching the type here
// carries the content across to the new type's fields.
import { useState } from "react";
import { X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";
import {
  editorValuesFromCard,
  switchEditorType,
  validateCardFields,
  type CardEditorValues,
  type CardFields as CardFieldSet,
} from "../../../model/cards";
import type { Card, Deck } from "../../../model/types";
import { DeckPicker } from "../dialogs/DeckPicker";
import { CardFields } from "./CardFields";

export interface EditCardDialogProps {
  card: Card;
  /** The deck that holds the card. */
  deckId: string;
  decks: readonly Deck[];
  onSave(fields: CardFieldSet): void;
  onCancel(): void;
  onMove(targetDeckId: string): void;
}

export function EditCardDialog({ card, deckId, decks, onSave, onCancel, onMove }: EditCardDialogProps) {
  const [values, setValues] = useState<CardEditorValues>(() => editorValuesFromCard(card));
  const [error, setError] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);
  const deckName = decks.find((deck) => deck.id === deckId)?.name ?? "Unknown deck";

  const save = () => {
    const result = validateCardFields(values.type, values);
    if (result.ok) onSave(result.fields);
    else setError(result.error);
  };

  return (
    <>
      <Dialog label="Edit card" onClose={onCancel} className="deck-dialog edit-card-dialog">
        <header className="dialog-header">
          <div>
            <span className="deck-eyebrow">Edit card</span>
            <h2 className="dialog-title">Edit card</h2>
          </div>
          <button type="button" className="icon-button" aria-label="Close" onClick={onCancel}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div className="edit-card-body">
          <CardFields
            idPrefix="edit-card"
            variant="dialog"
            values={values}
            onPatch={(patch) => setValues((current) => ({ ...current, ...patch }))}
            onType={(type) => {
              if (type === values.type) return;
              setValues((current) => switchEditorType(current, type));
              setError(null);
            }}
            focusFirstField
          />
          <div className="edit-card-deck">
            <span className="editor-label">Deck</span>
            <span className="edit-card-deck-name">{deckName}</span>
            <button type="button" className="btn btn-ghost btn-small" onClick={() => setPicking(true)}>
              Move to deck
            </button>
          </div>
          {error && (
            <p className="editor-error" role="alert">
              {error}
            </p>
          )}
        </div>
        <footer className="dialog-footer">
          <button type="button" className="btn btn-ghost" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="btn btn-primary" onClick={save}>
            Save changes
          </button>
        </footer>
      </Dialog>
      {picking && (
        <DeckPicker
          currentDeckId={deckId}
          onClose={() => setPicking(false)}
          onPick={(target) => {
            setPicking(false);
            onMove(target.id);
          }}
        />
      )}
    </>
  );
}
