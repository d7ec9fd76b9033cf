// The eight one-digit boxes of the e-mail code form.
import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from "react";
import { backspaceFocus, pasteIntoBoxes, typeIntoBox } from "./code-boxes";

interface CodeBoxesProps {
  boxes: string[];
  onChange(boxes: string[]): void;
  disabled?: boolean;
}

export function CodeBoxes({ boxes, onChange, disabled }: CodeBoxesProps) {
  const refs = useRef<Array<HTMLInputElement | null>>([]);
  const focusBox = (index: number) => {
    const box = refs.current[index];
    box?.focus();
    box?.select();
  };

  useEffect(() => focusBox(0), []);

  const onPaste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    const change = pasteIntoBoxes(boxes, event.clipboardData.getData("text"));
    if (!change) return;
    onChange(change.boxes);
    requestAnimationFrame(() => focusBox(change.focus));
  };

  const onKeyDown = (index: number) => (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Backspace") return;
    const target = backspaceFocus(boxes, index);
    if (target !== index) {
      event.preventDefault();
      focusBox(target);
    }
  };

  return (
    <div className="code-boxes" role="group" aria-label="Verification code">
      {boxes.map((digit, index) => (
        <input
          key={index}
          ref={(element) => {
            refs.current[index] = element;
          }}
          className="code-box"
          inputMode="numeric"
          autoComplete={index === 0 ? "one-time-code" : "off"}
          aria-label={`Digit ${index + 1}`}
          value={digit}
          disabled={disabled}
          onFocus={(event) => event.target.select()}
          onChange={(event) => {
            const change = typeIntoBox(boxes, index, event.target.value);
            onChange(change.boxes);
            if (change.focus !== index) focusBox(change.focus);
          }}
          onKeyDown={onKeyDown(index)}
          onPaste={onPaste}
        />
      ))}
    </div>
  );
}
