// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCard } from "../../../model/cards/test-cards";
import { DEFAULT_SETTINGS } from "../../../model/defaults";
import type { Card, Settings, StudyMode } from "../../../model/types";
import { StudyCardView } from "./StudyCardView";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let host: HTMLElement;

beforeEach(() => {
  vi.useFakeTimers();
  host = document.body.appendChild(document.createElement("div"));
  root = createRoot(host);
});

afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

function show(card: Card, mode: StudyMode, settings: Partial<Settings> = {}) {
  const onAnswer = vi.fn();
  const onSecondsLeft = vi.fn();
  act(() =>
    root.render(
      <StudyCardView
        card={card}
        cardKey="0"
        mode={mode}
        settings={{ ...DEFAULT_SETTINGS, reduceMotion: true, soundEffects: false, ...settings }}
        keysEnabled
        onAnswer={onAnswer}
        paused={false}
        startSeconds={0}
        restartToken={0}
        onSecondsLeft={onSecondsLeft}
      />,
    ),
  );
  return { onAnswer, onSecondsLeft };
}

const press = (key: string, init: KeyboardEventInit = {}) =>
  act(() => {
    window.dispatchEvent(new KeyboardEvent("keydown", { key, cancelable: true, ...init }));
  });
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const gradeButtons = () => host.querySelectorAll(".grade-button").length;

describe("one answer per card", () => {
  it("lets a grade key pressed during auto-advance win, once", () => {
    const { onAnswer } = show(testCard({ front: "Q", back: "A" }), "classic", { autoAdvance: true });
    press(" ");
    wait(1000);
    press("1");
    press("2");
    wait(100);
    expect(onAnswer.mock.calls).toEqual([[1]]);
    wait(3000);
    expect(onAnswer).toHaveBeenCalledTimes(1);
  });

  it("answers Good when auto-advance runs out, and starts afresh after turning back", () => {
    const { onAnswer } = show(testCard({ front: "Q", back: "A" }), "classic", { autoAdvance: true });
    press("Enter");
    wait(1500);
    press("Enter");
    press("Enter");
    wait(1900);
    expect(onAnswer).not.toHaveBeenCalled();
    wait(100);
    expect(onAnswer.mock.calls).toEqual([[4]]);
  });

  it("grades a multiple-choice card by its first choice only", () => {
    const card = testCard({ type: "mc", question: "Q", options: ["a", "b", "c", "d"], correctAnswer: "C" });
    const { onAnswer } = show(card, "classic");
    press("c");
    press("a");
    wait(1199);
    expect(onAnswer).not.toHaveBeenCalled();
    wait(1);
    expect(onAnswer.mock.calls).toEqual([[4]]);
  });
});

describe("speed round keys", () => {
  it("keeps counting through the screen's keys, modifiers and repeats, then grades Easy with →", () => {
    const { onAnswer } = show(testCard({ front: "Q", back: "A" }), "speed", { speedRoundSpeed: 5 });
    press("e");
    press("F");
    press("Escape");
    press("Shift");
    press("x", { ctrlKey: true });
    press("x", { repeat: true });
    expect(gradeButtons()).toBe(0);
    press("x");
    expect(gradeButtons()).toBe(4);
    press("ArrowRight");
    wait(100);
    expect(onAnswer.mock.calls).toEqual([[5]]);
  });

  it("reveals the card when the time runs out, reporting each second", () => {
    const { onAnswer, onSecondsLeft } = show(testCard({ front: "Q", back: "A" }), "speed", { speedRoundSpeed: 3 });
    wait(3000);
    expect(onSecondsLeft.mock.calls).toEqual([[2], [1], [0]]);
    expect(gradeButtons()).toBe(4);
    wait(5000);
    expect(onSecondsLeft).toHaveBeenCalledTimes(3);
    expect(onAnswer).not.toHaveBeenCalled();
  });
});
