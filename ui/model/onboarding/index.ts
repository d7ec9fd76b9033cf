// The first-run introduction's rule and texts.
export * from "./onboarding";
