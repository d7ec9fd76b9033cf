// The options of a multiple-choice or true/false card. Once chosen, the right
// option is shown inverted with a check mark and a wrong choice with a cross.
import { Check, X } from "lucide-react";
import { CardText } from "../../decks";

export interface ChoiceOption {
  label: string;
  /** The letter badge of a multiple-choice option. */
  badge?: string;
}

export interface ChoiceOptionsProps {
  options: ChoiceOption[];
  correct: number;
  chosen: number | null;
  /** Marks the right option though nothing was chosen (a revealed speed card). */
  revealed?: boolean;
  /** Without it the options take no clicks. */
  onChoose?: (index: number) => void;
  layout: "grid" | "pair";
}

type Mark = "right" | "wrong" | "none";

export function ChoiceOptions({ options, correct, chosen, revealed = false, onChoose, layout }: ChoiceOptionsProps) {
  const settled = chosen !== null || revealed;
  const markOf = (index: number): Mark => {
    if (settled && index === correct) return "right";
    return index === chosen ? "wrong" : "none";
  };
  return (
    <div className={`choice-options is-${layout}`} role="group" aria-label="Options">
      {options.map((option, index) => {
        const mark = markOf(index);
        return (
          <button
            key={index}
            type="button"
            className="choice-option"
            data-mark={mark}
            data-flash={chosen !== null && mark !== "none"}
            aria-pressed={chosen === index}
            disabled={!onChoose || settled}
            onClick={() => onChoose?.(index)}
          >
            {option.badge !== undefined && <span className="choice-badge">{option.badge}</span>}
            <CardText text={option.label} format="plain" className="choice-label" />
            {mark === "right" && <Check className="choice-mark" size={18} strokeWidth={2.5} aria-label="Right answer" />}
            {mark === "wrong" && <X className="choice-mark" size={18} strokeWidth={2.5} aria-label="Wrong answer" />}
          </button>
        );
      })}
    </div>
  );
}
