// Onboarding and what's-new: the first-run introduction and the release notes,
// both drawn by the application root over any screen; the settings screen
// opens the release notes itself.
export { OnboardingHost } from "./OnboardingHost";
export { WhatsNewDialog } from "./WhatsNewDialog";
export { WhatsNewHost } from "./WhatsNewHost";
