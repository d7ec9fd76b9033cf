// Shows the current screen, each in its own error guard, and animates screen
// changes: the old screen leaves, then the new one enters.
import { AnimatePresence, motion } from "motion/react";
import { useReduceMotion } from "../kit/appearance";
import { INSTANT, SCREEN_ENTER, SCREEN_LEAVE } from "../kit/motion";
import type { ScreenId } from "../model/types";
import { useAppStore } from "../store/store";
import { ErrorGuard } from "./ErrorGuard";
import { ErrorPanel } from "./ErrorPanel";
import { destinationOf } from "./registry";
import { TEST_FAULTS_ENABLED, TestFaultGate } from "./test-faults";

function ScreenBody({ id }: { id: ScreenId }) {
  const destination = destinationOf(id);
  if (!destination) return null;
  const Screen = destination.component;
  const body = (
    <>
      {TEST_FAULTS_ENABLED && <TestFaultGate name={id} />}
      <Screen />
    </>
  );
  if (destination.guarded === false) return body;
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

export function ScreenHost() {
  const screen = useAppStore((s) => s.screen);
  const reduce = useReduceMotion();
  const destination = destinationOf(screen);
  const Above = destination?.above;
  const content = (
    <>
      {Above && <Above />}
      <ScreenBody id={screen} />
    </>
  );
  const className = `screen ${destination?.scrolls === false ? "screen-fixed" : "screen-scroll"}`;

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
        initial={{ opacity: destination?.slidesIn ? 1 : 0, y: 20 }}
        animate={{ opacity: 1, y: 0, transition: SCREEN_ENTER }}
        exit={{ opacity: 0, transition: SCREEN_LEAVE }}
        transition={reduce ? INSTANT : SCREEN_ENTER}
      >
        {content}
      </motion.div>
    </AnimatePresence>
  );
}
