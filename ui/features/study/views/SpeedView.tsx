// The speed round: a countdown per card. A key or the end of the time reveals
// the card for grading; an option clicked in time grades a choice card itself.
import { useEffect, useRef, useState } from "react";
import { correctIndex } from "../../../model/cards";
import type { Quality } from "../../../model/study/grades";
import { formatClock, revealsCard, speedClockColour, speedGradeForKey, speedSeconds } from "../../../model/study/speed";
import { mcOptions, speedLayout, trueFalseIndex } from "../../../model/study/views";
import type { Card, Settings } from "../../../model/types";
import { CardText } from "../../decks";
import { playFlipSound } from "../sounds";
import { ChoiceOptions } from "./ChoiceOptions";
import { lettered, TRUE_FALSE_OPTIONS, useChoice } from "./ChoiceView";
import { CodeFace, StudyFace } from "./faces";
import { FlipCard, useFlip } from "./FlipCard";
import { GradeButtons, type Intervals } from "./GradeButtons";
import { useAnswerGuard, useGrading, useLatest, useTimers, useViewKeys } from "./hooks";
import { useSpeedBar } from "./speed-bar";

type Phase = "countdown" | "revealed" | "auto-rating";

const TICK_MS = 1000;
const REVEAL_PROMPT = "press any key to reveal";

export interface SpeedViewProps {
  card: Card;
  settings: Settings;
  keysEnabled: boolean;
  intervals: Intervals;
  onAnswer(quality: Quality): void;
  paused: boolean;
  startSeconds: number;
  onSecondsLeft(seconds: number): void;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function SpeedView({ card, settings, keysEnabled, intervals, onAnswer, paused, startSeconds, onSecondsLeft }: SpeedViewProps) {
  const total = speedSeconds(settings.speedRoundSpeed);
  const [first] = useState(() => (Number.isFinite(startSeconds) && startSeconds > 0 ? Math.ceil(startSeconds) : total));
  const layout = speedLayout(card);
  const isChoice = layout === "mc" || layout === "tf";
  const correct = layout === "tf" ? trueFalseIndex(card) : correctIndex(card);

  const timers = useTimers();
  const guard = useAnswerGuard();
  const sound = settings.soundEffects;
  const flip = useFlip(settings.flipStyle, settings.reduceMotion, timers);
  const grading = useGrading(guard, timers, sound, onAnswer);
  const choice = useChoice(guard, timers, correct, onAnswer);

  const [phase, setPhase] = useState<Phase>("countdown");
  const phaseNow = useRef<Phase>("countdown");
  const [secondsLeft, setSecondsLeft] = useState(first);
  const secondsNow = useRef(first);
  const report = useLatest(onSecondsLeft);

  const barFill = useRef<HTMLDivElement>(null);
  useSpeedBar(barFill, total, first, phase === "countdown" && !paused);

  /** Leaves the countdown for `next`; false when it was left already. */
  const leaveCountdown = (next: Phase): boolean => {
    if (phaseNow.current !== "countdown") return false;
    phaseNow.current = next;
    setPhase(next);
    return true;
  };

  const reveal = useLatest(() => {
    if (!leaveCountdown("revealed") || isChoice) return;
    flip.turn();
    if (sound) playFlipSound();
  });

  const choose = (index: number) => {
    if (leaveCountdown("auto-rating")) choice.choose(index);
  };

  useEffect(() => {
    if (phase !== "countdown" || paused) return;
    const tick = timers.every(TICK_MS, () => {
      const left = Math.max(0, secondsNow.current - 1);
      secondsNow.current = left;
      setSecondsLeft(left);
      report(left);
      if (left === 0) reveal();
    });
    return () => timers.cancel(tick);
  }, [phase, paused, timers, report, reveal]);

  useViewKeys(keysEnabled, (event) => {
    const handled = event.key === " " || event.key === "Enter";
    if (phaseNow.current === "countdown") {
      if (!revealsCard(event)) return;
      if (handled) event.preventDefault();
      reveal();
    } else if (phaseNow.current === "revealed") {
      const grade = speedGradeForKey(event.key);
      if (grade || handled) event.preventDefault();
      if (grade) grading.press(grade);
    }
  });

  const colour = speedClockColour(total, secondsLeft);
  const revealed = phase === "revealed";

  return (
    <div className={`study-view speed-view is-${layout}`} data-phase={phase}>
      <div className="speed-clock" style={{ color: colour }} data-hidden={revealed} aria-hidden={revealed}>
        <span className="speed-dot" />
        <span className="speed-time" role="timer">
          {formatClock(secondsLeft)}
        </span>
      </div>
      <div className="speed-bar" aria-hidden="true">
        <div ref={barFill} className="speed-bar-fill" style={{ background: colour }} />
      </div>

      {isChoice ? (
        <>
          <div className="study-card choice-card">
            <CardText
              text={layout === "mc" ? card.question || text(card.front) : card.statement || text(card.front)}
              format="plain"
              className="card-face choice-prompt"
            />
          </div>
          <ChoiceOptions
            options={layout === "mc" ? lettered(mcOptions(card)) : TRUE_FALSE_OPTIONS}
            correct={correct}
            chosen={choice.chosen}
            revealed={revealed}
            onChoose={phase === "countdown" ? choose : undefined}
            layout={layout === "mc" ? "grid" : "pair"}
          />
        </>
      ) : (
        <FlipCard
          side={flip.side}
          dipping={flip.dipping}
          style={settings.flipStyle}
          reduceMotion={settings.reduceMotion}
          front={
            layout === "code" ? (
              <CodeFace card={card} side="front" footer={<p className="study-card-footer">{REVEAL_PROMPT}</p>} />
            ) : (
              <div className="study-face-stack">
                <StudyFace card={card} side="front" />
                <p className="study-card-footer">{REVEAL_PROMPT}</p>
              </div>
            )
          }
          back={layout === "code" ? <CodeFace card={card} side="back" /> : <StudyFace card={card} side="back" />}
        />
      )}

      <div className="study-actions">
        {revealed && <GradeButtons intervals={intervals} pressed={grading.pressed} onGrade={grading.click} />}
      </div>
    </div>
  );
}
