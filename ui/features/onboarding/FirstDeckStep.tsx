// Step three: a first deck to create or cards to import, or later.
import { useId } from "react";
import { ArrowLeft, ArrowRight, Plus, Upload, type LucideIcon } from "lucide-react";
import { Button } from "../../kit/Button";
import { BACK, FIRST_DECK, type FirstDeckChoice } from "../../model/onboarding";

const ICONS: Record<FirstDeckChoice, LucideIcon> = { create: Plus, import: Upload };

export interface FirstDeckStepProps {
  onBack(): void;
  onChoose(choice: FirstDeckChoice): void;
  onSkip(): void;
}

export function FirstDeckStep({ onBack, onChoose, onSkip }: FirstDeckStepProps) {
  const id = useId();
  return (
    <div className="onboarding-first-deck">
      <h2 className="onboarding-title">{FIRST_DECK.title}</h2>
      <p className="onboarding-subtitle">{FIRST_DECK.subtitle}</p>
      <div className="onboarding-choices">
        {FIRST_DECK.choices.map(({ id: choice, label, hint }, index) => {
          const Icon = ICONS[choice];
          return (
            <button
              key={choice}
              type="button"
              className="onboarding-choice"
              data-choice={choice}
              aria-labelledby={`${id}-${choice}`}
              aria-describedby={`${id}-${choice}-hint`}
              onClick={() => onChoose(choice)}
              autoFocus={index === 0}
              data-autofocus={index === 0 ? "" : undefined}
            >
              <span className="onboarding-choice-icon" aria-hidden="true">
                <Icon size={20} strokeWidth={2.1} />
              </span>
              <span className="onboarding-choice-words">
                <span id={`${id}-${choice}`} className="onboarding-choice-label">
                  {label}
                </span>
                <span id={`${id}-${choice}-hint`} className="onboarding-choice-hint">
                  {hint}
                </span>
              </span>
              <ArrowRight className="onboarding-choice-arrow" size={17} aria-hidden="true" />
            </button>
          );
        })}
      </div>
      <div className="onboarding-actions onboarding-actions-last">
        <Button variant="ghost" size="lg" onClick={onBack}>
          <ArrowLeft size={16} aria-hidden="true" />
          {BACK}
        </Button>
        <button type="button" className="onboarding-skip" onClick={onSkip}>
          {FIRST_DECK.skip}
        </button>
      </div>
    </div>
  );
}
