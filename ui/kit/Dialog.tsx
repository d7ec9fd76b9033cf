// A centred dialog over a dimmed backdrop. A click on the backdrop closes it,
// and so does Escape while it is the dialog on top (escape.ts). A dialog
// without `onClose` stays until its owner removes it: the backdrop and Escape
// do nothing, and Escape does not reach the dialogs below it either.
import { useEffect, useRef, type ReactNode } from "react";
import { motion, useIsPresent } from "motion/react";
import { useReduceMotion } from "./appearance";
import { closeOnEscape, topmostDialog } from "./escape";
import { INSTANT, OVERLAY_FADE, OVERLAY_IN } from "./motion";

export interface DialogProps {
  label: string;
  onClose?: () => void;
  className?: string;
  placement?: "center" | "top";
  children: ReactNode;
}

export function Dialog({ label, onClose, className, placement = "center", children }: DialogProps) {
  const reduce = useReduceMotion();
  const backdropRef = useRef<HTMLDivElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // A dialog on its way out no longer answers Escape, so that the next press reaches the one below.
  const present = useIsPresent();

  useEffect(() => {
    if (!present) return;
    return closeOnEscape({ element: () => backdropRef.current, close: () => closeRef.current?.() });
  }, [present]);

  // Take the focus when opened on top, and on close give it back where it was,
  // or to the dialog now on top, unless it has already moved somewhere else.
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const panel = panelRef.current;
    if (panel && !panel.contains(document.activeElement) && topmostDialog()?.element() === backdropRef.current) focusFirst(panel);
    return () => {
      const active = document.activeElement;
      if (active && active !== document.body && !panel?.contains(active)) return;
      const top = topmostDialog()?.element();
      if (top) focusFirst(top);
      else previous?.focus?.();
    };
  }, []);

  return (
    <motion.div
      ref={backdropRef}
      className={`dialog-backdrop dialog-${placement}`}
      // A dialog on its way out lets clicks through to what it uncovers.
      style={present ? undefined : { pointerEvents: "none" }}
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={reduce ? INSTANT : OVERLAY_FADE}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose?.();
      }}
    >
      <motion.div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`dialog ${className ?? ""}`}
        initial={{ opacity: 0, scale: 0.97, y: placement === "top" ? -8 : 8 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        exit={{ opacity: 0, scale: 0.98, transition: reduce ? INSTANT : OVERLAY_FADE }}
        transition={reduce ? INSTANT : OVERLAY_IN}
      >
        {children}
      </motion.div>
    </motion.div>
  );
}

function focusFirst(within: Element): void {
  (within.querySelector<HTMLElement>("[data-autofocus]") ?? within.querySelector<HTMLElement>("input, button"))?.focus();
}
