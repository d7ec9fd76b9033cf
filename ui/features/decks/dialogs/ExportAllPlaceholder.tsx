// Stands in for the "Export all decks" dialog until exporting lands.
import "./deck-dialogs.css";
import { Download, X } from "lucide-react";
import { Dialog } from "../../../kit/Dialog";

export function ExportAllPlaceholder({ onClose }: { onClose(): void }) {
  return (
    <Dialog label="Export all decks" onClose={onClose} className="deck-export-placeholder">
      <header className="dialog-header">
        <h2 className="dialog-title">Export all decks</h2>
        <button type="button" className="icon-button" aria-label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      <div className="placeholder-panel placeholder-compact">
        <div className="placeholder-icon" aria-hidden="true">
          <Download size={24} strokeWidth={1.8} />
        </div>
        <p className="placeholder-text">Exporting decks is on its way.</p>
      </div>
      <footer className="dialog-footer">
        <button type="button" className="btn btn-ghost" onClick={onClose}>
          Close
        </button>
      </footer>
    </Dialog>
  );
}
