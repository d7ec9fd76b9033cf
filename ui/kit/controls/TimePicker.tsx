// Time picker: a button showing the 12-hour time that opens three lists (hour,
// minute, AM/PM). Every choice writes the 24-hour value at once and keeps the
// pop-up open; Escape or a click outside closes it.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { ChevronDown } from "lucide-react";
import {
  HOURS_12,
  MINUTES,
  PERIODS,
  chooseHour,
  chooseMinute,
  choosePeriod,
  formatTime12,
  hour12Of,
  parseTime,
  periodOf,
} from "./time";

export interface TimePickerProps {
  value: string | null | undefined;
  onChange: (value: string) => void;
  label: string;
}

const pad2 = (n: number) => String(n).padStart(2, "0");

export function TimePicker({ value, onChange, label }: TimePickerProps) {
  const [open, setOpen] = useState(false);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const time = parseTime(value);
  const selectedHour = hour12Of(time.hours);
  const selectedPeriod = periodOf(time.hours);

  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!wrapperRef.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown, true);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);

  // On opening, bring each list's selected entry to the middle of its list.
  useLayoutEffect(() => {
    if (!open) return;
    wrapperRef.current?.querySelectorAll<HTMLElement>(".kv-time-list").forEach((list) => {
      const selected = list.querySelector<HTMLElement>('[aria-selected="true"]');
      if (selected) list.scrollTop = selected.offsetTop - list.clientHeight / 2 + selected.offsetHeight / 2;
    });
  }, [open]);

  return (
    <div className="kv-time" ref={wrapperRef}>
      <button
        type="button"
        className="kv-time-button"
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        <span>{formatTime12(value)}</span>
        <ChevronDown size={16} aria-hidden="true" className="kv-time-chevron" data-open={open} />
      </button>
      {open && (
        <div className="kv-time-popup">
          <TimeList
            name={`${label} - hour`}
            items={HOURS_12}
            selected={selectedHour}
            render={pad2}
            onChoose={(h) => onChange(chooseHour(value, h))}
          />
          <TimeList
            name={`${label} - minute`}
            items={MINUTES}
            selected={time.minutes}
            render={pad2}
            onChoose={(m) => onChange(chooseMinute(value, m))}
          />
          <TimeList
            name={`${label} - AM/PM`}
            items={PERIODS}
            selected={selectedPeriod}
            render={(p) => p}
            onChoose={(p) => onChange(choosePeriod(value, p))}
          />
        </div>
      )}
    </div>
  );
}

interface TimeListProps<T extends string | number> {
  name: string;
  items: readonly T[];
  selected: T;
  render: (item: T) => string;
  onChoose: (item: T) => void;
}

function TimeList<T extends string | number>({ name, items, selected, render, onChoose }: TimeListProps<T>) {
  return (
    <div className="kv-time-list" role="listbox" aria-label={name}>
      {items.map((item) => (
        <button
          key={item}
          type="button"
          role="option"
          aria-selected={item === selected}
          className="kv-time-option"
          onClick={() => onChoose(item)}
        >
          {render(item)}
        </button>
      ))}
    </div>
  );
}
