// Dialogs opened from inside a screen are drawn in the application's overlay
// layer, beside the root's own dialogs, so the screen's scrolling and motion
// never move or clip them.
import type { ReactNode } from "react";
import { createPortal } from "react-dom";

export function OverlayPortal({ children }: { children: ReactNode }) {
  return createPortal(children, document.querySelector(".kivora-app") ?? document.body);
}
