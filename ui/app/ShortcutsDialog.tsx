// The keyboard-shortcuts dialog: the groups of key caps and their actions.
import { Fragment } from "react";
import { X } from "lucide-react";
import { IconButton } from "../kit/Button";
import { Dialog } from "../kit/Dialog";
import { useAppStore } from "../store/store";
import { REGISTRY } from "./registry";
import { shortcutGroups } from "./shortcuts";

const GROUPS = shortcutGroups(REGISTRY);

export function ShortcutsDialog() {
  const close = () => useAppStore.getState().setShortcutsModalOpen(false);
  return (
    <Dialog label="Keyboard shortcuts" onClose={close} className="shortcuts-dialog">
      <header className="dialog-header">
        <h2 className="dialog-title">Keyboard shortcuts</h2>
        <IconButton label="Close" onClick={close} data-autofocus>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>
      <div className="shortcuts-body">
        {GROUPS.map((group) => (
          <section key={group.title} className="shortcuts-group" aria-label={group.title}>
            <h3 className="shortcuts-group-title">{group.title}</h3>
            <ul className="shortcuts-list">
              {group.rows.map((row) => (
                <li key={`${group.title}-${row.action}`} className="shortcuts-row">
                  <span className="shortcuts-keys">
                    {row.keys.map((key, index) => (
                      <Fragment key={key}>
                        {index > 0 && <span className="shortcuts-or" aria-hidden="true" />}
                        <kbd className="keycap">{key}</kbd>
                      </Fragment>
                    ))}
                  </span>
                  <span className="shortcuts-action">{row.action}</span>
                </li>
              ))}
            </ul>
          </section>
        ))}
      </div>
    </Dialog>
  );
}
