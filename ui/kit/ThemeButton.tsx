// The theme button: a moon in the dark theme, a sun in the light one. A click
// switches to the other theme with a circular reveal from the button (at once
// under reduce motion); clicks during a reveal are ignored. The owner writes the
// setting in `onThemeChange`, called once the new theme is painted.
import { useRef } from "react";
import { flushSync } from "react-dom";
import { AnimatePresence, motion } from "motion/react";
import { Moon, Sun } from "lucide-react";
import type { Theme } from "../model/types";
import { INSTANT } from "./motion";
import { revealTheme } from "./theme";
import { useReduceMotion, useTheme } from "./appearance";

export function ThemeButton({ onThemeChange }: { onThemeChange(theme: Theme): void }) {
  const theme = useTheme();
  const reduce = useReduceMotion();
  const running = useRef(false);
  const target = theme === "dark" ? "light" : "dark";

  const onClick = (event: React.MouseEvent<HTMLButtonElement>) => {
    if (running.current) return;
    if (reduce) {
      onThemeChange(target);
      return;
    }
    running.current = true;
    const rect = event.currentTarget.getBoundingClientRect();
    void revealTheme({
      x: rect.left + rect.width / 2,
      y: rect.top + rect.height / 2,
      target,
      commit: (next) => flushSync(() => onThemeChange(next)),
    }).finally(() => {
      running.current = false;
    });
  };

  const Icon = theme === "dark" ? Moon : Sun;
  return (
    <button type="button" className="theme-button" aria-label={`Switch to ${target} theme`} onClick={onClick}>
      <AnimatePresence mode="wait" initial={false}>
        <motion.span
          key={theme}
          className="theme-button-icon"
          initial={{ rotate: -90, scale: 0.5, opacity: 0 }}
          animate={{ rotate: 0, scale: 1, opacity: 1 }}
          exit={{ rotate: 90, scale: 0.5, opacity: 0 }}
          transition={reduce ? INSTANT : { duration: 0.22, ease: [0.22, 1, 0.36, 1] }}
        >
          <Icon size={18} strokeWidth={2} aria-hidden="true" />
        </motion.span>
      </AnimatePresence>
    </button>
  );
}
