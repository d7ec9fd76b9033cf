// Stands in for a dialog whose feature is still on its way (export, import,
// the study modes): it opens and closes like the real one.
import { X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";

export interface PlaceholderDialogProps {
  title: string;
  onClose(): void;
}

export function PlaceholderDialog({ title, onClose }: PlaceholderDialogProps) {
  return (
    <Dialog label={title} onClose={onClose} className="deck-dialog">
      <header className="dialog-header">
        <h2 className="dialog-title">{title}</h2>
        <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      <div className="placeholder-panel placeholder-compact">
        <p className="placeholder-text">{title} is on its way.</p>
      </div>
      <footer className="dialog-footer">
        <button type="button" className="btn btn-ghost" onClick={onClose} data-autofocus>
          Close
        </button>
      </footer>
    </Dialog>
  );
}
