// A radio group laid out as a grid: the icon grid and the colour swatches.
// One choice is in the tab order; the arrow keys, Home and End move the
// choice and the focus together, as in any radio group.
import { useRef, type KeyboardEvent, type ReactNode } from "react";
import { gridMove } from "./grid-keys";

export interface ChoiceGridProps<T extends string> {
  label: string;
  choices: readonly T[];
  /** The chosen value; may be none of the choices (an older deck's emoji). */
  value: string;
  onChange(value: T): void;
  columns: number;
  className: string;
  /** The accessible name of one choice. */
  nameOf(choice: T): string;
  children(choice: T, chosen: boolean): ReactNode;
}

export function ChoiceGrid<T extends string>({ label, choices, value, onChange, columns, className, nameOf, children }: ChoiceGridProps<T>) {
  const groupRef = useRef<HTMLDivElement>(null);
  const chosenIndex = choices.indexOf(value as T);
  const focusable = chosenIndex >= 0 ? chosenIndex : 0;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const from = choices.indexOf((event.target as HTMLElement).dataset.choice as T);
    const next = gridMove(from < 0 ? focusable : from, event.key, choices.length, columns);
    if (next === null) return;
    event.preventDefault();
    onChange(choices[next]!);
    groupRef.current?.querySelectorAll<HTMLElement>("[data-choice]")[next]?.focus();
  };

  return (
    <div ref={groupRef} role="radiogroup" aria-label={label} className={className} onKeyDown={onKeyDown}>
      {choices.map((choice, index) => {
        const chosen = index === chosenIndex;
        return (
          <button
            key={choice}
            type="button"
            role="radio"
            aria-checked={chosen}
            aria-label={nameOf(choice)}
            title={nameOf(choice)}
            data-choice={choice}
            tabIndex={index === focusable ? 0 : -1}
            onClick={() => onChange(choice)}
          >
            {children(choice, chosen)}
          </button>
        );
      })}
    </div>
  );
}
