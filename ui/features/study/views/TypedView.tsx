// Typed answer: the front, a field for the answer, and after Enter the verdict
// with the back. Space or a click on the card then answers right or wrong.
import { useEffect, useRef, useState } from "react";
import { checkTypedAnswer, typedPlaceholder } from "../../../model/study/answer-check";
import type { Quality } from "../../../model/study/grades";
import type { Card, Settings } from "../../../model/types";
import { playFlipSound } from "../sounds";
import { StudyFace } from "./faces";
import { FlipCard, useFlip } from "./FlipCard";
import { useAnswerGuard, useTimers, useViewKeys } from "./hooks";
import { Keycap } from "./Keycap";

export interface TypedViewProps {
  card: Card;
  settings: Settings;
  keysEnabled: boolean;
  onAnswer(quality: Quality): void;
}

export function TypedView({ card, settings, keysEnabled, onAnswer }: TypedViewProps) {
  const timers = useTimers();
  const guard = useAnswerGuard();
  const flip = useFlip(settings.flipStyle, settings.reduceMotion, timers);
  const [typed, setTyped] = useState("");
  const [right, setRight] = useState<boolean | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const checked = right !== null;

  useEffect(() => {
    field.current?.focus();
  }, []);

  const check = () => {
    if (checked || typed.trim() === "") return;
    // The field is about to be disabled; Space must then reach the window.
    field.current?.blur();
    setRight(checkTypedAnswer(card, typed));
    flip.turn();
    if (settings.soundEffects) playFlipSound();
  };

  const finish = () => {
    if (checked && guard.claim()) onAnswer(right ? 4 : 1);
  };

  useViewKeys(keysEnabled, (event) => {
    if (event.key !== " ") return;
    event.preventDefault();
    finish();
  });

  return (
    <div className="study-view typed-view">
      <p className="study-hint">Type your answer</p>
      <FlipCard
        side={flip.side}
        dipping={flip.dipping}
        style={settings.flipStyle}
        reduceMotion={settings.reduceMotion}
        front={<StudyFace card={card} side="front" />}
        back={
          <div className="typed-verdict-face">
            <span className="typed-verdict" data-right={right === true}>
              {right ? "Correct" : "Not quite"}
            </span>
            <StudyFace card={card} side="back" />
            <p className="study-card-footer">
              Click card or press <Keycap>space</Keycap> to continue
            </p>
          </div>
        }
        onClick={checked ? finish : undefined}
      />
      <div className="typed-answer">
        <input
          ref={field}
          className="field-input typed-field"
          data-verdict={checked ? (right ? "right" : "wrong") : undefined}
          type="text"
          value={typed}
          placeholder={typedPlaceholder(card)}
          aria-label="Your answer"
          autoComplete="off"
          autoCorrect="off"
          autoCapitalize="off"
          spellCheck={false}
          disabled={checked}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== "Enter" || event.nativeEvent.isComposing || !keysEnabled) return;
            event.preventDefault();
            check();
          }}
        />
        {!checked && (
          <p className="typed-prompt">
            Press <Keycap>Enter</Keycap> to check
          </p>
        )}
      </div>
    </div>
  );
}
