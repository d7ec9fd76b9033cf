// The "shortcuts" popover: the keys of the card view on screen and the session's
// own four. It opens on a click or while the pointer rests on it.
import { useState } from "react";
import { Keyboard } from "lucide-react";
import { shortcutRows, type StudyView } from "../../../model/study/views";

export function ShortcutsPopover({ view }: { view: StudyView }) {
  const [pinned, setPinned] = useState(false);
  const [hovered, setHovered] = useState(false);
  const open = pinned || hovered;
  return (
    <div className="study-shortcuts" onMouseEnter={() => setHovered(true)} onMouseLeave={() => setHovered(false)}>
      <button
        type="button"
        className="btn btn-quiet study-shortcuts-button"
        aria-expanded={open}
        onClick={(event) => {
          setPinned((value) => !value);
          event.currentTarget.blur();
        }}
      >
        <Keyboard size={15} aria-hidden="true" />
        shortcuts
      </button>
      {open && (
        <div className="study-shortcuts-panel" aria-label="Keyboard shortcuts">
          {shortcutRows(view).map((row) => (
            <div key={row.action} className="study-shortcut-row">
              <span className="study-shortcut-keys">
                {row.keys.map((key) => (
                  <kbd key={key} className="keycap">
                    {key}
                  </kbd>
                ))}
              </span>
              <span>{row.action}</span>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
