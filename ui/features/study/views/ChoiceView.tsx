// Multiple choice and true/false: a click or a letter key chooses, the choice
// is marked, and 1200 ms later the card is answered right or wrong.
import { useState } from "react";
import { correctIndex } from "../../../model/cards";
import type { Quality } from "../../../model/study/grades";
import { mcOptions, optionForKey, optionLetter, trueFalseIndex } from "../../../model/study/views";
import type { Card } from "../../../model/types";
import { CardText } from "../../decks";
import { ChoiceOptions, type ChoiceOption } from "./ChoiceOptions";
import { useAnswerGuard, useLatest, useTimers, useViewKeys, type AnswerGuard, type Timers } from "./hooks";

/** The pause between a choice and its answer, while the marks show. */
export const CHOICE_DELAY_MS = 1200;

/** A choice made on a card: marked at once and answered after the pause, once. */
export function useChoice(guard: AnswerGuard, timers: Timers, correct: number, onAnswer: (quality: Quality) => void) {
  const [chosen, setChosen] = useState<number | null>(null);
  const answer = useLatest(onAnswer);
  const choose = (index: number) => {
    if (!guard.claim()) return;
    setChosen(index);
    timers.after(CHOICE_DELAY_MS, () => answer(index === correct ? 4 : 1));
  };
  return { chosen, choose };
}

export const TRUE_FALSE_OPTIONS: ChoiceOption[] = [{ label: "True" }, { label: "False" }];

export const lettered = (labels: string[]): ChoiceOption[] => labels.map((label, index) => ({ label, badge: optionLetter(index) }));

interface ChoiceViewProps {
  kind: "mc" | "tf";
  eyebrow?: string;
  prompt: string;
  options: ChoiceOption[];
  correct: number;
  keysEnabled: boolean;
  onAnswer(quality: Quality): void;
}

function ChoiceView({ kind, eyebrow, prompt, options, correct, keysEnabled, onAnswer }: ChoiceViewProps) {
  const timers = useTimers();
  const guard = useAnswerGuard();
  const { chosen, choose } = useChoice(guard, timers, correct, onAnswer);

  useViewKeys(keysEnabled, (event) => {
    const index = optionForKey(event.key, options.length);
    if (index === null) return;
    event.preventDefault();
    choose(index);
  });

  return (
    <div className={`study-view choice-view ${kind}-view`}>
      <div className="study-card choice-card">
        {eyebrow && <p className="choice-eyebrow">{eyebrow}</p>}
        <CardText text={prompt} format="plain" className="card-face choice-prompt" />
      </div>
      <ChoiceOptions options={options} correct={correct} chosen={chosen} onChoose={choose} layout={kind === "mc" ? "grid" : "pair"} />
    </div>
  );
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export interface CardChoiceViewProps {
  card: Card;
  keysEnabled: boolean;
  onAnswer(quality: Quality): void;
}

export function MultipleChoiceView({ card, ...rest }: CardChoiceViewProps) {
  return (
    <ChoiceView
      {...rest}
      kind="mc"
      eyebrow="Choose one"
      prompt={card.question || text(card.front)}
      options={lettered(mcOptions(card))}
      correct={correctIndex(card)}
    />
  );
}

export function TrueFalseView({ card, ...rest }: CardChoiceViewProps) {
  return (
    <ChoiceView
      {...rest}
      kind="tf"
      prompt={card.statement || text(card.front)}
      options={TRUE_FALSE_OPTIONS}
      correct={trueFalseIndex(card)}
    />
  );
}
