// Classic flip: the front, then the back and the four grade buttons.
import type { Quality } from "../../../model/study/grades";
import type { Card, Settings } from "../../../model/types";
import { StudyFace } from "./faces";
import { FlipGradeView } from "./FlipGradeView";
import type { Intervals } from "./GradeButtons";
import { Keycap } from "./Keycap";

export interface ClassicViewProps {
  card: Card;
  settings: Settings;
  keysEnabled: boolean;
  intervals: Intervals;
  onAnswer(quality: Quality): void;
}

export function ClassicView({ card, settings, ...rest }: ClassicViewProps) {
  return (
    <FlipGradeView
      {...rest}
      settings={settings}
      autoAdvance={settings.autoAdvance}
      className="classic-view"
      hint={(side) => (
        <>
          <span className="study-hint-side">{side === "front" ? "Front" : "Back"}</span>
          <span className="study-hint-dot" aria-hidden="true">
            ·
          </span>
          <span>
            Click card or press <Keycap>space</Keycap> to flip
          </span>
        </>
      )}
      face={(side) => <StudyFace card={card} side={side} />}
    />
  );
}
