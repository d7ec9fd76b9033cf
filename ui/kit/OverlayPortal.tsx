// Dialogs opened from inside a screen are drawn in the application's screen
// overlay layer, so the screen's scrolling and motion never move or clip them.
// That layer comes before the root's own overlays (palette, shortcuts) in the
// document, so those stay on top and take Escape first.
import type { ReactNode } from "react";
import { createPortal } from "react-dom";

export const SCREEN_OVERLAY_LAYER = "screen-overlays";

export function OverlayPortal({ children }: { children: ReactNode }) {
  return createPortal(children, document.getElementById(SCREEN_OVERLAY_LAYER) ?? document.body);
}
