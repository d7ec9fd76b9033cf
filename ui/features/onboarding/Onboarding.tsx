// The first-run introduction: three steps in a dialog that only its last step
// ends. Forward slides the next step in from the right while the old one
// leaves to the left; back does the opposite.
import { useState, type KeyboardEvent, type ReactNode } from "react";
import { AnimatePresence, motion, useIsPresent, type Transition, type Variants } from "motion/react";
import { useReduceMotion } from "../../kit/appearance";
import { Dialog } from "../../kit/Dialog";
import { INSTANT } from "../../kit/motion";
import { ONBOARDING_STEPS, WELCOME, type FirstDeckChoice } from "../../model/onboarding";
import { FirstDeckStep } from "./FirstDeckStep";
import { HowItWorksStep } from "./HowItWorksStep";
import { StepDots } from "./StepDots";
import { WelcomeStep } from "./WelcomeStep";
import "./onboarding.css";

/** How onboarding ended: a first deck to create, cards to import, or skipped. */
export type OnboardingEnd = FirstDeckChoice | "skip";

const STEP_SLIDE: Transition = { duration: 0.22, ease: [0.22, 1, 0.36, 1] };
const SHIFT_PX = 20;

/** `custom` is the direction of the move: 1 forward, -1 back; 0 under reduce motion. */
const slide: Variants = {
  enter: (direction: number) => ({ x: SHIFT_PX * direction, opacity: 0 }),
  shown: { x: 0, opacity: 1 },
  leave: (direction: number) => ({ x: -SHIFT_PX * direction, opacity: 0 }),
};

/** One step in the stage. A step on its way out takes no clicks or focus. */
function StepFrame({ direction, reduce, children }: { direction: number; reduce: boolean; children: ReactNode }) {
  const present = useIsPresent();
  return (
    <motion.div
      className="onboarding-step"
      custom={direction}
      variants={slide}
      initial="enter"
      animate="shown"
      exit="leave"
      transition={reduce ? INSTANT : STEP_SLIDE}
      inert={!present}
    >
      {children}
    </motion.div>
  );
}

/** Tab and Shift+Tab go round the introduction's own buttons: nothing below it can be reached. */
function keepTabInside(event: KeyboardEvent<HTMLElement>): void {
  if (event.key !== "Tab") return;
  const buttons = [...event.currentTarget.querySelectorAll<HTMLElement>("button:not(:disabled)")].filter((button) => !button.closest("[inert]"));
  if (buttons.length === 0) return;
  const first = buttons[0];
  const last = buttons[buttons.length - 1];
  if (document.activeElement === (event.shiftKey ? first : last)) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  }
}

export function Onboarding({ onEnd }: { onEnd(end: OnboardingEnd): void }) {
  const reduce = useReduceMotion();
  const [step, setStep] = useState(0);
  const [direction, setDirection] = useState(1);
  const go = (next: number) => {
    setDirection(next > step ? 1 : -1);
    setStep(next);
  };
  const moved = reduce ? 0 : direction;

  return (
    <Dialog label={WELCOME.title} className="onboarding-dialog">
      <div className="onboarding-content" onKeyDown={keepTabInside}>
        <div className="onboarding-stage">
          {/* The first step appears with the dialog; later ones slide. */}
          <AnimatePresence initial={false} custom={moved}>
            <StepFrame key={step} direction={moved} reduce={reduce}>
              {step === 0 && <WelcomeStep onStart={() => go(1)} />}
              {step === 1 && <HowItWorksStep onBack={() => go(0)} onNext={() => go(2)} />}
              {step === 2 && <FirstDeckStep onBack={() => go(1)} onChoose={onEnd} onSkip={() => onEnd("skip")} />}
            </StepFrame>
          </AnimatePresence>
        </div>
        <StepDots count={ONBOARDING_STEPS} current={step} />
      </div>
    </Dialog>
  );
}
