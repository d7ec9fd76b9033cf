// Asked before another card replaces an editor with unsaved changes.
import { Dialog } from "../../../kit/Dialog";

export interface UnsavedChangesDialogProps {
  onCancel(): void;
  onDiscard(): void;
  onSave(): void;
}

export function UnsavedChangesDialog({ onCancel, onDiscard, onSave }: UnsavedChangesDialogProps) {
  return (
    <Dialog label="Unsaved changes" onClose={onCancel} className="acc-confirm deck-dialog">
      <h2 className="acc-dialog-title">Unsaved changes</h2>
      <p className="acc-dialog-message">You have unsaved changes on this card. Save or discard before switching.</p>
      <div className="acc-dialog-actions">
        <button type="button" className="acc-btn acc-btn-ghost" onClick={onCancel}>
          Cancel
        </button>
        <button type="button" className="acc-btn acc-btn-danger-soft" onClick={onDiscard}>
          Discard
        </button>
        <button type="button" className="acc-btn acc-btn-primary" onClick={onSave} data-autofocus>
          Save
        </button>
      </div>
    </Dialog>
  );
}
