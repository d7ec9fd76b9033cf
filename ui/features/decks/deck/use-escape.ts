// Escape for the deck screen's layers that are not dialogs (a popover, selection
// mode): handlers stack up in the order they are enabled and only the last one
// hears the key. While any dialog is open the key is the dialog's (kit/escape).
import { useEffect, useRef } from "react";
import { topmostDialog } from "../../../kit/escape";

const stack: { current: () => void }[] = [];

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.defaultPrevented || topmostDialog()) return;
  stack[stack.length - 1]?.current();
}

export function useEscape(handler: () => void, enabled = true): void {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    if (!enabled) return;
    const entry = { current: () => latest.current() };
    // Capture phase: read before the kit closes a dialog on the same key press.
    if (stack.length === 0) window.addEventListener("keydown", onKeyDown, true);
    stack.push(entry);
    return () => {
      stack.splice(stack.indexOf(entry), 1);
      if (stack.length === 0) window.removeEventListener("keydown", onKeyDown, true);
    };
  }, [enabled]);
}
