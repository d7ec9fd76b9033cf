// A card flipped by click, Space or Enter and graded with the four buttons or
// keys 1 to 4: the classic view and the code view. Auto-advance, where on,
// grades Good two seconds after the back comes up.
import { useEffect, useState, type ReactNode } from "react";
import type { CardSide } from "../../../model/cards";
import { gradeForKey, type Quality } from "../../../model/study/grades";
import type { Settings } from "../../../model/types";
import { playFlipSound } from "../sounds";
import { FlipCard, useFlip } from "./FlipCard";
import { GradeButtons, type Intervals } from "./GradeButtons";
import { useAnswerGuard, useGrading, useLatest, useTimers, useViewKeys } from "./hooks";

export const AUTO_ADVANCE_MS = 2000;
const AUTO_ADVANCE_REDRAW_MS = 50;

export interface FlipGradeViewProps {
  settings: Settings;
  keysEnabled: boolean;
  intervals: Intervals;
  onAnswer(quality: Quality): void;
  /** The line above the card, for the side that is up. */
  hint(side: CardSide): ReactNode;
  face(side: CardSide): ReactNode;
  autoAdvance: boolean;
  className?: string;
}

export function FlipGradeView({ settings, keysEnabled, intervals, onAnswer, hint, face, autoAdvance, className }: FlipGradeViewProps) {
  const timers = useTimers();
  const guard = useAnswerGuard();
  const sound = settings.soundEffects;
  const flip = useFlip(settings.flipStyle, settings.reduceMotion, timers);
  const grading = useGrading(guard, timers, sound, onAnswer);
  const [remaining, setRemaining] = useState<number | null>(null);
  const answerGood = useLatest(() => {
    if (guard.claim()) onAnswer(4);
  });

  const turn = () => {
    if (guard.decided) return;
    if (flip.turn() === "back" && sound) playFlipSound();
  };

  // The countdown runs while the back is up and nothing else holds the screen;
  // a grade settles the card and stops it.
  const counting = autoAdvance && flip.side === "back" && keysEnabled && grading.pressed === null;
  useEffect(() => {
    if (!counting) return;
    const startedAt = performance.now();
    setRemaining(1);
    const redraw = timers.every(AUTO_ADVANCE_REDRAW_MS, () => {
      setRemaining(Math.max(0, 1 - (performance.now() - startedAt) / AUTO_ADVANCE_MS));
    });
    const finish = timers.after(AUTO_ADVANCE_MS, answerGood);
    return () => {
      timers.cancel(redraw);
      timers.cancel(finish);
      setRemaining(null);
    };
  }, [counting, timers, answerGood]);

  useViewKeys(keysEnabled, (event) => {
    if (event.key === " " || event.key === "Enter") {
      event.preventDefault();
      turn();
      return;
    }
    const grade = gradeForKey(event.key);
    if (grade && flip.side === "back" && !flip.dipping) {
      event.preventDefault();
      grading.press(grade);
    }
  });

  const backUp = flip.side === "back";
  return (
    <div className={`study-view ${className ?? ""}`}>
      <p className="study-hint">{hint(flip.side)}</p>
      <FlipCard
        side={flip.side}
        dipping={flip.dipping}
        style={settings.flipStyle}
        reduceMotion={settings.reduceMotion}
        front={face("front")}
        back={face("back")}
        onClick={turn}
      />
      <div className="auto-advance" data-active={remaining !== null} aria-hidden="true">
        <div className="auto-advance-fill" style={{ transform: `scaleX(${remaining ?? 0})` }} />
      </div>
      <div className="study-actions">
        {backUp ? (
          <GradeButtons intervals={intervals} pressed={grading.pressed} onGrade={grading.click} />
        ) : (
          <button type="button" className="btn btn-primary study-show-answer" onClick={turn}>
            Show answer
          </button>
        )}
      </div>
    </div>
  );
}
