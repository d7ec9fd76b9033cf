// The import screen's three steps: passed steps show a check mark, the others
// their number; the current one is marked for assistive technology too.
import { Check } from "lucide-react";
import { IMPORT_STEPS, stepMarks, type ImportStep } from "../../model/transfer";

export function StepIndicator({ current }: { current: ImportStep }) {
  const marks = stepMarks(current);
  return (
    <ol className="import-steps" aria-label="Import steps">
      {IMPORT_STEPS.map(({ step, label }, index) => (
        <li key={step} className="import-step" data-mark={marks[index]} aria-current={marks[index] === "current" ? "step" : undefined}>
          <span className="import-step-dot" aria-hidden="true">
            {marks[index] === "done" ? <Check size={14} strokeWidth={3} /> : index + 1}
          </span>
          <span className="import-step-label">{label}</span>
        </li>
      ))}
    </ol>
  );
}
