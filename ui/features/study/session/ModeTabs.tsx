// The study modes as tabs under the header; a change applies to the next card
// shown and is kept with the next answer.
import { STUDY_MODES } from "../../../model/study/modes";
import type { StudyMode } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { MODE_ICONS } from "../picker/ModeTiles";

export function ModeTabs({ value }: { value: StudyMode }) {
  const choose = (mode: StudyMode) => {
    const session = useAppStore.getState().studySession;
    if (session && session.mode !== mode) useAppStore.getState().setStudySession({ ...session, mode });
  };
  return (
    <div role="tablist" aria-label="Study mode" className="study-mode-tabs">
      {STUDY_MODES.map((mode) => {
        const Icon = MODE_ICONS[mode.id];
        return (
          <button
            key={mode.id}
            type="button"
            role="tab"
            aria-selected={mode.id === value}
            className={`study-mode-tab cat-${mode.category}`}
            onClick={(event) => {
              choose(mode.id);
              // Space and Enter belong to the card after a click.
              event.currentTarget.blur();
            }}
          >
            <Icon size={14} aria-hidden="true" />
            {mode.tileLabel}
          </button>
        );
      })}
    </div>
  );
}
