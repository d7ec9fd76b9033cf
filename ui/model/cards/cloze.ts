// Cloze markers: "{{answer}}" or "{{c1::answer}}". The answer runs to the first
// closing pair and may span lines; a "::hint" suffix is kept as part of it.

const CLOZE_SOURCE = String.raw`\{\{(?:c\d+::)?([\s\S]+?)\}\}`;

/** A fresh global expression for the marker; its first capture is the answer. */
export function clozePattern(): RegExp {
  return new RegExp(CLOZE_SOURCE, "g");
}

/** The answers of all markers in `text`, in order, each trimmed. */
export function clozeAnswers(text: string | null | undefined): string[] {
  return [...(text ?? "").matchAll(clozePattern())].map((match) => (match[1] ?? "").trim());
}

/** True when the text holds at least one marker whose answer is not blank. */
export function hasClozeAnswer(text: string | null | undefined): boolean {
  return clozeAnswers(text).some((answer) => answer !== "");
}
