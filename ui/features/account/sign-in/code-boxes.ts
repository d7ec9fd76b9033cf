// The eight one-digit boxes of the e-mail code form, as pure state changes.

export const CODE_LENGTH = 8;

export interface CodeBoxChange {
  boxes: string[];
  /** The box that takes the focus afterwards. */
  focus: number;
}

export function emptyCode(): string[] {
  return Array.from({ length: CODE_LENGTH }, () => "");
}

/** Typing into box `index`: non-digits are dropped, the last digit typed stays,
 *  and a digit moves the focus on (never past the last box). */
export function typeIntoBox(boxes: readonly string[], index: number, raw: string): CodeBoxChange {
  const digit = raw.replace(/\D/g, "").slice(-1);
  const next = [...boxes];
  next[index] = digit;
  return { boxes: next, focus: digit ? Math.min(index + 1, CODE_LENGTH - 1) : index };
}

/** Backspace in box `index`: an empty box hands the focus to the previous one. */
export function backspaceFocus(boxes: readonly string[], index: number): number {
  return boxes[index] === "" && index > 0 ? index - 1 : index;
}

/** Pasting into any box: the first eight digits fill the boxes from the first on;
 *  the others keep their digits. Null when the text holds no digit. */
export function pasteIntoBoxes(boxes: readonly string[], text: string): CodeBoxChange | null {
  const digits = text.replace(/\D/g, "").slice(0, CODE_LENGTH);
  if (!digits) return null;
  const next = [...boxes];
  for (let i = 0; i < digits.length; i++) next[i] = digits[i]!;
  return { boxes: next, focus: Math.min(digits.length, CODE_LENGTH - 1) };
}

/** The code to verify, or null while a box is still empty. */
export function joinedCode(boxes: readonly string[]): string | null {
  const code = boxes.join("");
  return /^\d{8}$/.test(code) ? code : null;
}
