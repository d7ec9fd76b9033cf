// The study-mode picker: which mode, how many cards, and what that session will
// hold, for one deck or for all decks. Starting checks the choice in order and
// stops at the first message.
import { useMemo, useState } from "react";
import { Flame, Minus, Plus, X } from "lucide-react";
import { Button, IconButton } from "../../../kit/Button";
import { Dialog } from "../../../kit/Dialog";
import { TextInput } from "../../../kit/fields";
import { todayKey } from "../../../model/dates";
import { defaultModeOf } from "../../../model/study/modes";
import { CAPPED_TOOLTIP, cappedText, customCount, customStepState, pickerFigures, pickerHeading, PICKER_TITLE, stepCustom } from "../../../model/study/picker";
import { MIXED } from "../../../model/study/session";
import type { StudyMode } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { ModeTiles } from "./ModeTiles";
import { startFromPicker } from "../start";
import "./picker.css";

type CountChoice = 10 | 20 | 30 | 0 | "custom";

const COUNT_CHOICES: readonly { value: CountChoice; label: string }[] = [
  { value: 10, label: "10" },
  { value: 20, label: "20" },
  { value: 30, label: "30" },
  { value: 0, label: "All" },
  { value: "custom", label: "Custom" },
];

const NO_DECKS = [] as const;


export interface StudyModePickerProps {
  /** The deck to study, or null for all decks. */
  deckId: string | null;
  onClose(): void;
}

export function StudyModePicker({ deckId, onClose }: StudyModePickerProps) {
  const decks = useAppStore((s) => s.appData?.decks ?? NO_DECKS);
  const settings = useAppStore((s) => s.appData?.settings);
  const deck = deckId === null ? undefined : decks.find((candidate) => candidate.id === deckId);
  const [mode, setMode] = useState<StudyMode>(() => defaultModeOf(settings));
  const [choice, setChoice] = useState<CountChoice>(0);
  const [field, setField] = useState("");

  const studied = useMemo(() => (deckId === null ? decks : deck ? [deck] : []), [deckId, deck, decks]);
  const chosen = choice === "custom" ? customCount(field) : choice;
  const figures = useMemo(
    () => (settings ? pickerFigures({ decks: studied, allDecks: decks, settings, chosen, today: todayKey() }) : null),
    [studied, decks, settings, chosen],
  );
  if (!settings || !figures) return null;

  const custom = choice === "custom";
  const steps = customStepState(field, figures.N);
  const start = () => {
    if (startFromPicker({ deckId: deckId ?? MIXED, mode, choice, field })) onClose();
  };

  return (
    <Dialog label={PICKER_TITLE} onClose={onClose} className="study-picker">
      <header className="dialog-header study-picker-header">
        <div>
          <span className="study-picker-eyebrow">{pickerHeading(deck)}</span>
          <h2 className="dialog-title">{PICKER_TITLE}</h2>
        </div>
        <IconButton label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>

      <div className="study-picker-body">
        <ModeTiles value={mode} onChange={setMode} />

        <section className="study-picker-count" aria-labelledby="study-count-label">
          <h3 id="study-count-label" className="study-picker-label">
            Cards to study
          </h3>
          <div role="radiogroup" aria-labelledby="study-count-label" className="study-count-choices">
            {COUNT_CHOICES.map((option) => (
              <button
                key={option.label}
                type="button"
                role="radio"
                aria-checked={choice === option.value}
                className="study-count-choice"
                onClick={() => setChoice(option.value)}
              >
                {option.label}
              </button>
            ))}
          </div>
          {custom && (
            <div className="study-custom">
              <IconButton
                label="Decrease number of cards"
                size="sm"
                disabled={!steps.canDecrease}
                onClick={() => setField(stepCustom(field, -1, figures.N))}
              >
                <Minus size={15} aria-hidden="true" />
              </IconButton>
              <TextInput
                className="study-custom-input"
                inputMode="numeric"
                placeholder="Enter number of cards"
                aria-label="Number of cards"
                value={field}
                autoFocus
                onChange={(event) => setField(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === "Enter" && field.trim() !== "") start();
                }}
              />
              <IconButton
                label="Increase number of cards"
                size="sm"
                disabled={!steps.canIncrease}
                onClick={() => setField(stepCustom(field, 1, figures.N))}
              >
                <Plus size={15} aria-hidden="true" />
              </IconButton>
            </div>
          )}
        </section>

        <p className="study-picker-info">
          <span>{figures.infoText}</span>
          {deck && deck.streak >= 1 && (
            <span className="study-picker-streak">
              {" · "}
              <Flame size={13} aria-hidden="true" />
              {deck.streak}d streak
            </span>
          )}
        </p>
        {figures.cappedTo !== null && (
          <p className="study-picker-capped" title={CAPPED_TOOLTIP}>
            {cappedText(figures.cappedTo)}
          </p>
        )}
      </div>

      <footer className="dialog-footer">
        <Button variant="ghost" onClick={onClose}>
          Cancel
        </Button>
        <Button variant="primary" disabled={custom && field.trim() === ""} onClick={start} data-autofocus>
          Start session
        </Button>
      </footer>
    </Dialog>
  );
}
