// The content of the study screen's shortcuts popover: the keys of the view on
// screen, then the study screen's own.
import { shortcutRows, type StudyView } from "../../../model/study/views";
import "./views.css";

export function ShortcutsList({ view }: { view: StudyView }) {
  return (
    <dl className="study-shortcuts">
      {shortcutRows(view).map((row) => (
        <div key={`${row.keys.join("+")}:${row.action}`} className="study-shortcut">
          <dt>
            {row.keys.map((key) => (
              <kbd key={key} className="keycap">
                {key}
              </kbd>
            ))}
          </dt>
          <dd>{row.action}</dd>
        </div>
      ))}
    </dl>
  );
}
