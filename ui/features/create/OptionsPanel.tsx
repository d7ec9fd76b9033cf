// The generation's choices: how many cards, of which style, into which deck.
import { useId, useMemo } from "react";
import { ChevronDown } from "lucide-react";
import { Segmented, Stepper } from "../../kit/controls";
import { cutDeckName } from "../../model/decks";
import {
  COUNT_CHOICES,
  CUSTOM_COUNT_RANGE,
  NEW_DECK,
  STYLE_CHOICES,
  targetOptions,
  type CountChoice,
  type GenerationChoices,
  type GenerationStyle,
} from "../../model/generation";
import type { Deck } from "../../model/types";

export interface OptionsPanelProps {
  choices: GenerationChoices;
  decks: readonly Deck[];
  onChange(patch: Partial<GenerationChoices>): void;
}

export function OptionsPanel({ choices, decks, onChange }: OptionsPanelProps) {
  const id = useId();
  const options = useMemo(() => targetOptions(decks), [decks]);

  return (
    <section className="gen-panel gen-options" aria-labelledby={`${id}-title`}>
      <header className="gen-panel-head">
        <h2 id={`${id}-title`} className="gen-panel-title">
          Options
        </h2>
      </header>

      <div className="gen-option">
        <span className="gen-option-label">Card count</span>
        <div className="gen-count-row">
          <Segmented<CountChoice> label="Card count" options={COUNT_CHOICES} value={choices.countChoice} onChange={(countChoice) => onChange({ countChoice })} />
          {choices.countChoice === "custom" && (
            <Stepper
              label="Custom card count"
              min={CUSTOM_COUNT_RANGE.min}
              max={CUSTOM_COUNT_RANGE.max}
              value={choices.customCount}
              onChange={(customCount) => onChange({ customCount })}
            />
          )}
        </div>
      </div>

      <div className="gen-option">
        <span className="gen-option-label">Card style</span>
        <Segmented<GenerationStyle> label="Card style" options={STYLE_CHOICES} value={choices.style} onChange={(style) => onChange({ style })} />
      </div>

      <div className="gen-option">
        <label className="gen-option-label" htmlFor={`${id}-target`}>
          Target deck
        </label>
        <div className="gen-target-row">
          <div className="gen-select-wrap">
            <select
              id={`${id}-target`}
              className="gen-select"
              aria-label="Target deck"
              value={choices.target}
              onChange={(event) => onChange({ target: event.target.value })}
            >
              {options.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </select>
            <ChevronDown className="gen-select-chevron" size={16} aria-hidden="true" />
          </div>
          {choices.target === NEW_DECK && (
            <input
              className="gen-input gen-deck-name"
              placeholder="Deck name..."
              aria-label="New deck name"
              value={choices.newDeckName}
              autoComplete="off"
              spellCheck={false}
              onChange={(event) => onChange({ newDeckName: cutDeckName(event.target.value) })}
            />
          )}
        </div>
      </div>
    </section>
  );
}
