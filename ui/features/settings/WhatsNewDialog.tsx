// The what's-new dialog as the settings screen opens it: the newest version
// and a way out. Closing it in any way marks that version as seen.
import { X } from "lucide-react";
import { Button, IconButton } from "../../kit/Button";
import { Dialog } from "../../kit/Dialog";
import { LOCAL_KEYS, writeLocal } from "../../platform/local-storage";
import { whatsNewHint } from "../../model/settings";
import { NEWEST_VERSION } from "./whats-new";

export function WhatsNewDialog({ onClose }: { onClose(): void }) {
  const close = () => {
    writeLocal(LOCAL_KEYS.lastSeenVersion, NEWEST_VERSION);
    onClose();
  };
  return (
    <Dialog label="What's new" onClose={close} className="whats-new-dialog">
      <header className="dialog-header">
        <div>
          <div className="whats-new-eyebrow">What's new</div>
          <h2 className="dialog-title">{whatsNewHint(NEWEST_VERSION)}</h2>
        </div>
        <IconButton label="Close" onClick={close}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>
      <footer className="whats-new-footer">
        <p className="whats-new-thanks">Thanks for using Kivora</p>
        <Button variant="primary" size="lg" wide onClick={close} data-autofocus>
          Got it
        </Button>
      </footer>
    </Dialog>
  );
}
