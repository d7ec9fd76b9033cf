// The store's toasts, stacked at the bottom right, oldest on top. They take no
// clicks; each slides in and fades out when the store removes it.
import { AnimatePresence, motion } from "motion/react";
import { useReduceMotion } from "../kit/appearance";
import { INSTANT, OVERLAY_FADE, TOAST_IN } from "../kit/motion";
import { useAppStore } from "../store/store";

export function Toasts() {
  const toasts = useAppStore((s) => s.toasts);
  const reduce = useReduceMotion();
  return (
    <div className="toasts" role="status" aria-live="polite">
      <AnimatePresence initial={false}>
        {toasts.map((toast) => (
          <motion.div
            key={toast.id}
            className="toast"
            layout={!reduce}
            initial={{ opacity: 0, x: 32 }}
            animate={{ opacity: 1, x: 0 }}
            exit={{ opacity: 0, transition: reduce ? INSTANT : OVERLAY_FADE }}
            transition={reduce ? INSTANT : TOAST_IN}
          >
            {toast.msg}
          </motion.div>
        ))}
      </AnimatePresence>
    </div>
  );
}
