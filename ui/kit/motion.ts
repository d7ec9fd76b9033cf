// Motion settings shared by the root's animated parts.
import type { Transition } from "motion/react";

export const INSTANT: Transition = { duration: 0 };
export const SCREEN_ENTER: Transition = { type: "spring", stiffness: 280, damping: 28 };
export const SCREEN_LEAVE: Transition = { duration: 0.16, ease: "easeOut" };
export const OVERLAY_IN: Transition = { type: "spring", stiffness: 420, damping: 34 };
export const OVERLAY_FADE: Transition = { duration: 0.16, ease: "easeOut" };
export const TOAST_IN: Transition = { duration: 0.2, ease: [0.22, 1, 0.36, 1] };
