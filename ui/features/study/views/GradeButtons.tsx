// The four grade buttons, each with its label, its key and the interval the
// grade would give the card.
import type { CSSProperties } from "react";
import { GRADES, type Grade, type GradeId } from "../../../model/study/grades";

export type Intervals = Record<GradeId, string>;

export interface GradeButtonsProps {
  intervals: Intervals;
  /** The grade whose key was pressed. */
  pressed: GradeId | null;
  onGrade(grade: Grade): void;
}

export function GradeButtons({ intervals, pressed, onGrade }: GradeButtonsProps) {
  return (
    <div className="grade-buttons" role="group" aria-label="Grade your answer">
      {GRADES.map((grade) => (
        <button
          key={grade.id}
          type="button"
          className="grade-button"
          data-grade={grade.id}
          data-pressed={pressed === grade.id}
          style={{ "--grade": grade.colour } as CSSProperties}
          onClick={() => onGrade(grade)}
        >
          <span className="grade-label">{grade.label}</span>
          <span className="grade-meta">
            <kbd className="keycap grade-key">{grade.key}</kbd>
            <span className="grade-interval">{intervals[grade.id]}</span>
          </span>
        </button>
      ))}
    </div>
  );
}
