// Segmented choice: a row of options with a highlight that slides under the
// selected one. The highlight is measured from the selected option, and measured
// again whenever the group changes size.
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
  /** A line shown below the option while the pointer rests on it (or the keyboard is on it). */
  tip?: string;
}

export interface SegmentedProps<T extends string> {
  options: readonly SegmentedOption<T>[];
  value: T;
  onChange: (value: T) => void;
  label: string;
}

interface Highlight {
  left: number;
  width: number;
}

export function Segmented<T extends string>({ options, value, onChange, label }: SegmentedProps<T>) {
  const groupRef = useRef<HTMLDivElement>(null);
  const [highlight, setHighlight] = useState<Highlight | null>(null);
  // The first measurement places the highlight without sliding it in from the left.
  const [measuredOnce, setMeasuredOnce] = useState(false);

  useLayoutEffect(() => {
    const group = groupRef.current;
    if (!group) return;
    const measure = () => {
      const selected = group.querySelector<HTMLElement>('[aria-checked="true"]');
      setHighlight(selected ? { left: selected.offsetLeft, width: selected.offsetWidth } : null);
    };
    measure();
    const frame = requestAnimationFrame(() => setMeasuredOnce(true));
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(group);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
    };
  }, [value, options]);

  const selectedIndex = options.findIndex((o) => o.value === value);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const delta = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
    if (delta === 0 || options.length === 0) return;
    event.preventDefault();
    const next = options[(Math.max(0, selectedIndex) + delta + options.length) % options.length]!;
    onChange(next.value);
    requestAnimationFrame(() =>
      groupRef.current?.querySelector<HTMLElement>('[aria-checked="true"]')?.focus(),
    );
  };

  return (
    <div ref={groupRef} className="kv-segmented" role="radiogroup" aria-label={label} onKeyDown={onKeyDown}>
      {highlight && (
        <span
          className="kv-segmented-highlight"
          data-animated={measuredOnce}
          aria-hidden="true"
          style={{ width: highlight.width, transform: `translateX(${highlight.left}px)` }}
        />
      )}
      {options.map((option, index) => {
        const active = option.value === value;
        return (
          <button
            key={option.value}
            type="button"
            role="radio"
            aria-checked={active}
            data-active={active}
            tabIndex={active || (selectedIndex < 0 && index === 0) ? 0 : -1}
            className="kv-segmented-option"
            data-tip={option.tip}
            data-tip-place={option.tip ? "below" : undefined}
            aria-description={option.tip}
            onClick={() => onChange(option.value)}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
