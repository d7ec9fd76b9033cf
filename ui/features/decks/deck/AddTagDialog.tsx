// "Add tag": a new tag typed in, or one of the deck's existing tags, for the selected cards.
import { useState } from "react";
import { X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";

export interface AddTagDialogProps {
  /** The deck's distinct tags, sorted. */
  existingTags: readonly string[];
  onAdd(tag: string): void;
  onClose(): void;
}

export function AddTagDialog({ existingTags, onAdd, onClose }: AddTagDialogProps) {
  const [tag, setTag] = useState("");
  const submit = () => {
    if (tag.trim() !== "") onAdd(tag.trim());
  };
  return (
    <Dialog label="Add tag" onClose={onClose} className="deck-dialog add-tag-dialog">
      <header className="dialog-header">
        <h2 className="dialog-title">Add tag</h2>
        <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      <div className="deck-dialog-body">
        <div className="add-tag-row">
          <input
            className="editor-input"
            placeholder="New tag..."
            aria-label="New tag"
            value={tag}
            data-autofocus
            onChange={(event) => setTag(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                submit();
              }
            }}
          />
          <button type="button" className="btn btn-primary" onClick={submit} disabled={tag.trim() === ""}>
            Add
          </button>
        </div>
        {existingTags.length > 0 && (
          <div className="add-tag-existing">
            <h3 className="preview-label">Existing tags in this deck</h3>
            <div className="preview-tags">
              {existingTags.map((existing) => (
                <button key={existing} type="button" className="card-pill card-pill-button" onClick={() => onAdd(existing)}>
                  #{existing}
                </button>
              ))}
            </div>
          </div>
        )}
      </div>
    </Dialog>
  );
}
