// The "shortcuts" popover: the keys of the card view on screen and the session's
// own four. It opens on a click or while the pointer rests on it.
import { useState } from "react";
import { Keyboard } from "lucide-react";
import type { StudyView } from "../../../model/study/views";
import { ShortcutsList } from "../views";

export function ShortcutsPopover({ view }: { view: StudyView }) {
  const [pinned, setPinned] = useState(false);
  const [hovered, setHovered] = useState(false);
  const open = pinned || hovered;
  return (
    <div className="study-shortcuts-menu" onMouseEnter={() => setHovered(true)} onMouseLeave={() => setHovered(false)}>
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
          <ShortcutsList view={view} />
        </div>
      )}
    </div>
  );
}
