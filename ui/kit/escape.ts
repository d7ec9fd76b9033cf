// Escape closes the dialog drawn on top, and only that one. Every open dialog
// registers here; one key handler on the window picks the dialog that comes
// last in the document (dialogs share one layer, so the last one is drawn
// over the others) and closes it. Escape keeps its default action.

export interface OpenDialog {
  /** The dialog's outermost element; a dialog not in the document is passed over. */
  element(): Element | null;
  close(): void;
}

const open = new Set<OpenDialog>();

/** The open dialog drawn on top, or undefined. */
export function topmostDialog(dialogs: Iterable<OpenDialog> = open): OpenDialog | undefined {
  let top: OpenDialog | undefined;
  let topElement: Element | null = null;
  for (const dialog of dialogs) {
    const element = dialog.element();
    if (!element?.isConnected) continue;
    if (!topElement || topElement.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING) {
      top = dialog;
      topElement = element;
    }
  }
  return top;
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.key === "Escape") topmostDialog()?.close();
}

/** Lets Escape close `dialog` while it is the top one; returns the function that ends that. */
export function closeOnEscape(dialog: OpenDialog): () => void {
  if (open.size === 0) window.addEventListener("keydown", onKeyDown);
  open.add(dialog);
  return () => {
    if (!open.delete(dialog)) return;
    if (open.size === 0) window.removeEventListener("keydown", onKeyDown);
  };
}
