// The introduction as the application root holds it: opened on the home screen
// of a document that has not finished it, then kept open on any screen until
// its last step ends it.
import { useEffect, useState } from "react";
import { AnimatePresence } from "motion/react";
import { onboardingDue } from "../../model/onboarding";
import { useAppStore } from "../../store/store";
import { Onboarding, type OnboardingEnd } from "./Onboarding";

export interface OnboardingHostProps {
  /** Told whenever the introduction opens or closes. */
  onOpenChange?(open: boolean): void;
}

export function OnboardingHost({ onOpenChange }: OnboardingHostProps) {
  const due = useAppStore((s) => onboardingDue({ isDataLoaded: s.isDataLoaded, screen: s.screen, settings: s.appData?.settings }));
  const [open, setOpen] = useState(false);
  useEffect(() => {
    if (due) setOpen(true);
  }, [due]);
  useEffect(() => onOpenChange?.(open), [open, onOpenChange]);

  // Saved first, then closed; the chosen way on comes after.
  const end = (how: OnboardingEnd) => {
    const store = useAppStore.getState();
    store.updateSettings({ hasCompletedOnboarding: true });
    setOpen(false);
    if (how === "create") store.setNewDeckModalOpen(true);
    else if (how === "import") store.navigateTo("screen-import");
  };
  return (
    <AnimatePresence>
      {open && <Onboarding key="onboarding" onEnd={end} />}
    </AnimatePresence>
  );
}
