// Code flip: the code, then the code with its explanation, graded like a classic card.
import type { Quality } from "../../../model/study/grades";
import type { Card, Settings } from "../../../model/types";
import { CodeFace } from "./faces";
import { FlipGradeView } from "./FlipGradeView";
import type { Intervals } from "./GradeButtons";
import { Keycap } from "./Keycap";

export interface CodeViewProps {
  card: Card;
  settings: Settings;
  keysEnabled: boolean;
  intervals: Intervals;
  onAnswer(quality: Quality): void;
}

export function CodeView({ card, ...rest }: CodeViewProps) {
  return (
    <FlipGradeView
      {...rest}
      autoAdvance={false}
      className="code-view"
      hint={() => (
        <span>
          Code snippet · Click card or press <Keycap>space</Keycap> to reveal
        </span>
      )}
      face={(side) => <CodeFace card={card} side={side} />}
    />
  );
}
