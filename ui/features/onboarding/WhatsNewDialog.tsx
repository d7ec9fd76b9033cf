// The what's-new dialog: the newest change-log entry with its highlights and its
// changes grouped by type. Closing it in any way marks that version as seen.
import { X } from "lucide-react";
import { Button, IconButton } from "../../kit/Button";
import { Dialog } from "../../kit/Dialog";
import { whatsNewHint } from "../../model/settings";
import { CHANGE_LOG, changeGroups, formatReleaseDate, newestEntry } from "../../model/whats-new";
import { LOCAL_KEYS, writeLocal } from "../../platform/local-storage";
import "./whats-new.css";

export function WhatsNewDialog({ onClose }: { onClose(): void }) {
  const entry = newestEntry(CHANGE_LOG);
  if (!entry) return null;
  const close = () => {
    writeLocal(LOCAL_KEYS.lastSeenVersion, entry.version);
    onClose();
  };
  const date = formatReleaseDate(entry.date);
  return (
    <Dialog label="What's new" onClose={close} className="whats-new-dialog">
      <header className="whats-new-header">
        <div>
          <div className="dialog-eyebrow">What's new</div>
          <h2 className="dialog-heading">{whatsNewHint(entry.version)}</h2>
          {date && (
            <time className="whats-new-date" dateTime={entry.date}>
              {date}
            </time>
          )}
        </div>
        <IconButton label="Close" onClick={close}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>

      {/* Focusable so that the keyboard can scroll notes taller than the window. */}
      <div className="whats-new-body" tabIndex={0} aria-label={`Changes in ${entry.version}`} role="region">
        {entry.highlights && entry.highlights.length > 0 && (
          <ul className="whats-new-highlights">
            {entry.highlights.map((highlight) => (
              <li key={highlight}>{highlight}</li>
            ))}
          </ul>
        )}
        {changeGroups(entry).map((group) => (
          <ul key={group.type} className="whats-new-group" data-type={group.type} aria-label={group.label}>
            {group.items.map((change) => (
              <li key={change.text} className="whats-new-change">
                <span className="whats-new-badge">{group.label}</span>
                <span className="whats-new-text">{change.text}</span>
              </li>
            ))}
          </ul>
        ))}
      </div>

      <footer className="whats-new-footer">
        <p className="whats-new-thanks">Thanks for using Kivora</p>
        <Button variant="primary" size="lg" wide onClick={close} data-autofocus>
          Got it
        </Button>
      </footer>
    </Dialog>
  );
}
