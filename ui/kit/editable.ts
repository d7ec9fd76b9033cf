// Whether a key press belongs to a text field: an input box, a multi-line text
// box or an editable element keeps its keys from the application's shortcuts.

export function isTextField(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  if (tag === "INPUT" || tag === "TEXTAREA") return true;
  return (element as HTMLElement).isContentEditable === true;
}

/** True when a key event's target is a text field. */
export function isEditableTarget(target: EventTarget | null): boolean {
  return typeof Element !== "undefined" && target instanceof Element && isTextField(target);
}
