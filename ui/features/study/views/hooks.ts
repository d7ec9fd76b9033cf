// The pieces every study view shares: its keys on the window, its timers, the
// guard that lets one answer through per card, and grading by button or key.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { Grade, GradeId, Quality } from "../../../model/study/grades";
import { playGradeSound } from "../sounds";

/** A key press typed into a field belongs to the field. */
function inTextField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.isContentEditable;
}

/**
 * Listens to key presses on the window while `enabled`. Presses in text
 * fields, with Ctrl, Alt or Meta held, auto-repeats of a held key and presses
 * another handler already took are left alone.
 */
export function useViewKeys(enabled: boolean, onKey: (event: KeyboardEvent) => void): void {
  const latest = useRef(onKey);
  useLayoutEffect(() => {
    latest.current = onKey;
  });
  useEffect(() => {
    if (!enabled) return;
    const listener = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey || event.repeat) return;
      if (inTextField(event.target)) return;
      latest.current(event);
    };
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, [enabled]);
}

export interface Timers {
  /** Runs `run` once after `ms`; the id cancels it. */
  after(ms: number, run: () => void): number;
  /** Runs `run` every `ms`; the id cancels it. */
  every(ms: number, run: () => void): number;
  cancel(id: number | null): void;
}

/** Timers that stop when the view goes away, so none outlives its card. */
export function useTimers(): Timers {
  const ids = useRef(new Set<number>());
  useEffect(() => {
    const live = ids.current;
    return () => {
      for (const id of live) window.clearTimeout(id);
      live.clear();
    };
  }, []);
  return useMemo<Timers>(
    () => ({
      after(ms, run) {
        const id = window.setTimeout(() => {
          ids.current.delete(id);
          run();
        }, ms);
        ids.current.add(id);
        return id;
      },
      every(ms, run) {
        const id = window.setInterval(run, ms);
        ids.current.add(id);
        return id;
      },
      cancel(id) {
        if (id === null) return;
        window.clearTimeout(id);
        ids.current.delete(id);
      },
    }),
    [],
  );
}

/** A function that always calls the latest `handler`, for timers set up earlier. */
export function useLatest<Args extends unknown[]>(handler: (...args: Args) => void): (...args: Args) => void {
  const latest = useRef(handler);
  useLayoutEffect(() => {
    latest.current = handler;
  });
  return useMemo(() => (...args: Args) => latest.current(...args), []);
}

export interface AnswerGuard {
  /** True once an answer was decided for this card. */
  readonly decided: boolean;
  /** Claims the card's one answer: true the first time, false ever after. */
  claim(): boolean;
}

/** The one-answer guard of a card; the view starts afresh, and so does the guard, for every card. */
export function useAnswerGuard(): AnswerGuard {
  const decided = useRef(false);
  return useMemo<AnswerGuard>(
    () => ({
      get decided() {
        return decided.current;
      },
      claim() {
        if (decided.current) return false;
        decided.current = true;
        return true;
      },
    }),
    [],
  );
}

/** How long a pressed grade key shows its button pressed before the answer goes. */
export const KEY_DELAY_MS = 100;

export interface Grading {
  /** The grade whose key was pressed, shown as a pressed button. */
  pressed: GradeId | null;
  /** A click: the grade's sound and the answer at once. */
  click(grade: Grade): void;
  /** A key: the button pressed, the grade's sound, and the answer a moment later. */
  press(grade: Grade): void;
}

/** Grading by the four buttons, through the card's one-answer guard. */
export function useGrading(
  guard: AnswerGuard,
  timers: Timers,
  sound: boolean,
  onAnswer: (quality: Quality) => void,
): Grading {
  const [pressed, setPressed] = useState<GradeId | null>(null);
  const answer = useLatest(onAnswer);
  return {
    pressed,
    click(grade) {
      if (!guard.claim()) return;
      if (sound) playGradeSound(grade.id);
      answer(grade.quality);
    },
    press(grade) {
      if (!guard.claim()) return;
      setPressed(grade.id);
      if (sound) playGradeSound(grade.id);
      timers.after(KEY_DELAY_MS, () => answer(grade.quality));
    },
  };
}
