// The study screen's own keys: E edits, F flags, U undoes and Escape ends the
// session. Keys typed into a field, and every key while a dialog is open, are
// left alone; the card views listen for their keys themselves.
import { useEffect, useRef } from "react";
import { topmostDialog } from "../../../kit/escape";
import { isEditableTarget } from "../../../kit/editable";

export interface StudyKeyHandlers {
  enabled: boolean;
  onEdit(): void;
  onFlag(): void;
  onUndo(): void;
  onEnd(): void;
}

export function useStudyKeys(handlers: StudyKeyHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { enabled, onEdit, onFlag, onUndo, onEnd } = latest.current;
      if (!enabled || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
      // Read in the capture phase, before the kit closes a dialog on the same Escape.
      if (topmostDialog() || isEditableTarget(event.target)) return;
      const action = { e: onEdit, f: onFlag, u: onUndo, escape: onEnd }[event.key.toLowerCase()];
      if (!action || event.repeat) return;
      // Escape keeps its default action, but goes no further: the end-session dialog
      // it may open listens for Escape on the window and would close at once.
      if (event.key === "Escape") event.stopPropagation();
      else event.preventDefault();
      action();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => window.removeEventListener("keydown", onKeyDown, true);
  }, []);
}
