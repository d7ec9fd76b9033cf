// The first-run introduction: when it opens and what its three steps say.
import type { ScreenId, Settings } from "../types";

export interface OnboardingState {
  isDataLoaded: boolean;
  screen: ScreenId;
  settings: Partial<Settings> | undefined;
}

/** Opens on the home screen of a loaded document that has not finished the introduction. */
export function onboardingDue({ isDataLoaded, screen, settings }: OnboardingState): boolean {
  return isDataLoaded && screen === "screen-home" && settings?.hasCompletedOnboarding !== true;
}

export const ONBOARDING_STEPS = 3;

export const WELCOME = {
  title: "Welcome to Kivora",
  lines: ["The smarter way to remember anything.", "Let's get you set up in 30 seconds."],
  start: "Get started",
} as const;

export type HowItWorksIcon = "layers" | "page" | "bolt";

export const HOW_IT_WORKS = {
  title: "How Kivora works",
  rows: [
    { icon: "layers", tint: "violet", text: "Create decks for any subject" },
    { icon: "page", tint: "pink", text: "Add cards and study daily" },
    { icon: "bolt", tint: "gold", text: "Kivora schedules reviews at the perfect time" },
  ] as readonly { icon: HowItWorksIcon; tint: "violet" | "pink" | "gold"; text: string }[],
} as const;

export type FirstDeckChoice = "create" | "import";

export const FIRST_DECK = {
  title: "Create your first deck",
  subtitle: "Start with a subject you are currently studying.",
  choices: [
    { id: "create", label: "Create a deck", hint: "Start from scratch" },
    { id: "import", label: "Import existing cards", hint: "From Anki or CSV/TSV" },
  ] as readonly { id: FirstDeckChoice; label: string; hint: string }[],
  skip: "Skip for now",
} as const;

export const BACK = "Back";
export const NEXT = "Next";
