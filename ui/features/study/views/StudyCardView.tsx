// The card on the study screen, in the view its mode and type call for. Every
// card shown (and, in the speed round, every restart of its countdown) gets a
// fresh view, so no state, timer or answer carries over from the card before.
import { useMemo, type ReactElement } from "react";
import { motion } from "motion/react";
import { intervalLabel } from "../../../model/scheduling/review";
import { GRADES, type Quality } from "../../../model/study/grades";
import { chooseView, type StudyView } from "../../../model/study/views";
import type { Card, Settings, StudyMode } from "../../../model/types";
import { ClassicView } from "./ClassicView";
import { CodeView } from "./CodeView";
import { MultipleChoiceView, TrueFalseView } from "./ChoiceView";
import type { Intervals } from "./GradeButtons";
import { SpeedView } from "./SpeedView";
import { TypedView } from "./TypedView";
import "./views.css";

export interface StudyCardViewProps {
  /** The session entry on screen. */
  card: Card;
  /** Changes for every card shown; the view then starts afresh. */
  cardKey: string;
  /** The effective mode. */
  mode: StudyMode;
  settings: Settings;
  /** False while a dialog holds the screen: the view ignores every key. */
  keysEnabled: boolean;
  /** Called exactly once per card shown. */
  onAnswer(quality: Quality): void;
  /** Speed round: the clock stands still (the editor is open). */
  paused: boolean;
  /** Speed round: the seconds this card's clock starts from. */
  startSeconds: number;
  /** Speed round: a change restarts a fresh countdown on the same card. */
  restartToken: number;
  /** Speed round: the seconds left, at every tick. */
  onSecondsLeft(seconds: number): void;
}

const GRADED_BY_BUTTON: ReadonlySet<StudyView> = new Set(["classic", "code", "speed"]);

function gradeIntervals(card: Card): Intervals {
  const labels = GRADES.map((grade) => [grade.id, intervalLabel(card, grade.quality)]);
  return Object.fromEntries(labels) as Intervals;
}

const NO_INTERVALS: Intervals = { again: "", hard: "", good: "", easy: "" };

const ENTER = { opacity: 0, y: 10 };
const SHOWN = { opacity: 1, y: 0 };
const ENTER_TRANSITION = { duration: 0.2, ease: [0.22, 1, 0.36, 1] as const };

export function StudyCardView(props: StudyCardViewProps): ReactElement {
  const { card, cardKey, mode, settings, keysEnabled, onAnswer } = props;
  const view = chooseView(mode, card);
  const intervals = useMemo(() => (GRADED_BY_BUTTON.has(view) ? gradeIntervals(card) : NO_INTERVALS), [card, view]);
  const key = view === "speed" ? `${view}:${cardKey}:${props.restartToken}` : `${view}:${cardKey}`;

  const common = { card, settings, keysEnabled, onAnswer };
  let content: ReactElement;
  switch (view) {
    case "classic":
      content = <ClassicView {...common} intervals={intervals} />;
      break;
    case "code":
      content = <CodeView {...common} intervals={intervals} />;
      break;
    case "type":
      content = <TypedView {...common} />;
      break;
    case "mc":
      content = <MultipleChoiceView card={card} keysEnabled={keysEnabled} onAnswer={onAnswer} />;
      break;
    case "tf":
      content = <TrueFalseView card={card} keysEnabled={keysEnabled} onAnswer={onAnswer} />;
      break;
    case "speed":
      content = (
        <SpeedView
          {...common}
          intervals={intervals}
          paused={props.paused}
          startSeconds={props.startSeconds}
          onSecondsLeft={props.onSecondsLeft}
        />
      );
      break;
  }

  return (
    <motion.div
      key={key}
      className="study-card-view"
      data-view={view}
      initial={settings.reduceMotion ? false : ENTER}
      animate={SHOWN}
      transition={ENTER_TRANSITION}
    >
      {content}
    </motion.div>
  );
}
