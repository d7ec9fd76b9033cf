// The three study modes as tiles: a radio group moved through with the arrow keys.
import type { KeyboardEvent } from "react";
import { BookOpen, Type, Zap, type LucideIcon } from "lucide-react";
import { STUDY_MODES } from "../../../model/study/modes";
import type { StudyMode } from "../../../model/types";

export const MODE_ICONS: Record<StudyMode, LucideIcon> = { classic: BookOpen, type: Type, speed: Zap };

export function ModeTiles({ value, onChange }: { value: StudyMode; onChange(mode: StudyMode): void }) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = event.key === "ArrowRight" || event.key === "ArrowDown" ? 1 : event.key === "ArrowLeft" || event.key === "ArrowUp" ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const index = STUDY_MODES.findIndex((mode) => mode.id === value);
    const next = STUDY_MODES[(index + step + STUDY_MODES.length) % STUDY_MODES.length]!;
    onChange(next.id);
    event.currentTarget.querySelector<HTMLElement>(`[data-mode="${next.id}"]`)?.focus();
  };

  return (
    <div role="radiogroup" aria-label="Study mode" className="study-mode-tiles" onKeyDown={onKeyDown}>
      {STUDY_MODES.map((mode) => {
        const Icon = MODE_ICONS[mode.id];
        const chosen = mode.id === value;
        return (
          <button
            key={mode.id}
            type="button"
            role="radio"
            aria-checked={chosen}
            data-mode={mode.id}
            tabIndex={chosen ? 0 : -1}
            className={`study-mode-tile cat-${mode.category}`}
            onClick={() => onChange(mode.id)}
          >
            <span className="study-mode-icon">
              <Icon size={18} aria-hidden="true" />
            </span>
            <span className="study-mode-name">{mode.tileLabel}</span>
            <span className="study-mode-hint">{mode.hint}</span>
          </button>
        );
      })}
    </div>
  );
}
