// Stands in for the create-deck dialog until deck management lands; it opens
// and closes with the store flag like the real one.
import { Layers, X } from "lucide-react";
import { Button, IconButton } from "../kit/Button";
import { Dialog } from "../kit/Dialog";
import { useAppStore } from "../store/store";

export function NewDeckPlaceholder() {
  const close = () => useAppStore.getState().setNewDeckModalOpen(false);
  return (
    <Dialog label="New deck" onClose={close} className="new-deck-dialog">
      <header className="dialog-header">
        <h2 className="dialog-title">New deck</h2>
        <IconButton label="Close" onClick={close}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>
      <div className="placeholder-panel placeholder-compact">
        <div className="placeholder-icon" aria-hidden="true">
          <Layers size={24} strokeWidth={1.8} />
        </div>
        <p className="placeholder-text">Creating decks is on its way.</p>
      </div>
      <footer className="dialog-footer">
        <Button variant="ghost" onClick={close} data-autofocus>
          Cancel
        </Button>
      </footer>
    </Dialog>
  );
}
