// Number stepper: decrease and increase buttons around a numeric field. The
// field shows the formatted value, switches to the plain number while focused,
// and writes every keystroke at once through the rules in stepper.ts.
import { useState } from "react";
import { Minus, Plus } from "lucide-react";
import { applyTypedText, canDecrease, canIncrease, stepBy, valueOnLeave } from "./stepper";

export interface StepperProps {
  value: number;
  onChange: (value: number) => void;
  min: number;
  max: number;
  step?: number;
  label: string;
  format?: (value: number) => string;
}

export function Stepper({ value, onChange, min, max, step = 1, label, format }: StepperProps) {
  const range = { min, max };
  // The text being typed while the field has the focus; null shows the stored value.
  const [editing, setEditing] = useState<string | null>(null);
  const shown = editing ?? (format ? format(value) : String(value));
  const name = label.toLowerCase();

  const write = (next: number) => {
    if (next !== value) onChange(next);
  };

  return (
    <div className="kv-stepper">
      <button
        type="button"
        className="kv-stepper-button"
        aria-label={`Decrease ${name}`}
        disabled={!canDecrease(value, range)}
        onClick={() => write(stepBy(value, -1, step, range))}
      >
        <Minus size={14} strokeWidth={2.4} aria-hidden="true" />
      </button>
      <input
        className="kv-stepper-field"
        type="text"
        inputMode="numeric"
        aria-label={label}
        value={shown}
        onFocus={(event) => {
          setEditing(String(value));
          const field = event.currentTarget;
          requestAnimationFrame(() => field.select());
        }}
        onChange={(event) => {
          const typed = applyTypedText(event.currentTarget.value, range);
          setEditing(typed.text);
          if (typed.write !== null) write(typed.write);
        }}
        onBlur={() => {
          const onLeave = valueOnLeave(editing ?? "", range);
          if (onLeave !== null) write(onLeave);
          setEditing(null);
        }}
        onKeyDown={(event) => {
          if (event.key === "Enter") event.currentTarget.blur();
        }}
      />
      <button
        type="button"
        className="kv-stepper-button"
        aria-label={`Increase ${name}`}
        disabled={!canIncrease(value, range)}
        onClick={() => write(stepBy(value, 1, step, range))}
      >
        <Plus size={14} strokeWidth={2.4} aria-hidden="true" />
      </button>
    </div>
  );
}
