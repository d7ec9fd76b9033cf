// Shows the current screen, each in its own error guard, and animates screen
// changes: the old screen leaves, then the new one enters.
import { AnimatePresence, motion } from "motion/react";
import { ChevronLeft } from "lucide-react";
import { useAppStore } from "../store/store";
import type { ScreenId } from "../model/types";
import { ErrorGuard } from "./ErrorGuard";
import { ErrorPanel } from "./ErrorPanel";
import { INSTANT, SCREEN_ENTER, SCREEN_LEAVE } from "../kit/motion";
import { SCREENS } from "./screens";
import { TEST_FAULTS_ENABLED, TestFaultGate } from "./test-faults";
import { useReduceMotion } from "../kit/appearance";

function ScreenBody({ id }: { id: ScreenId }) {
  const entry = SCREENS[id];
  if (!entry) return null;
  const Screen = entry.component;
  const body = (
    <>
      {TEST_FAULTS_ENABLED && <TestFaultGate name={id} />}
      <Screen />
    </>
  );
  if (!entry.guarded) return body;
  return (
    <ErrorGuard
      fallback={(retry) => (
        <ErrorPanel
          onRetry={retry}
          onHome={() => {
            const store = useAppStore.getState();
            if (store.screen === "screen-home") retry();
            else store.navigateTo("screen-home");
          }}
        />
      )}
    >
      {body}
    </ErrorGuard>
  );
}

function BackToDecks() {
  return (
    <button type="button" className="back-link" onClick={() => useAppStore.getState().navigateTo("screen-decks")}>
      <ChevronLeft size={16} aria-hidden="true" />
      All decks
    </button>
  );
}

export function ScreenHost() {
  const screen = useAppStore((s) => s.screen);
  const reduce = useReduceMotion();
  const scrolls = SCREENS[screen]?.scrolls ?? true;
  const content = (
    <>
      {screen === "screen-deck" && <BackToDecks />}
      <ScreenBody id={screen} />
    </>
  );
  const className = `screen ${scrolls ? "screen-scroll" : "screen-fixed"}`;

  if (reduce) {
    return (
      <div key={screen} className={className} data-screen={screen}>
        {content}
      </div>
    );
  }
  return (
    <AnimatePresence mode="wait" initial={false}>
      <motion.div
        key={screen}
        className={className}
        data-screen={screen}
        initial={{ opacity: screen === "screen-deck" ? 1 : 0, y: 20 }}
        animate={{ opacity: 1, y: 0, transition: SCREEN_ENTER }}
        exit={{ opacity: 0, transition: SCREEN_LEAVE }}
        transition={reduce ? INSTANT : SCREEN_ENTER}
      >
        {content}
      </motion.div>
    </AnimatePresence>
  );
}
