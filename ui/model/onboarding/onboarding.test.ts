import { describe, expect, it } from "vitest";
import type { ScreenId } from "../types";
import { onboardingDue } from "./onboarding";

describe("when onboarding opens", () => {
  it.each([
    { loaded: true, screen: "screen-home", flag: false, due: true },
    { loaded: true, screen: "screen-home", flag: undefined, due: true },
    { loaded: true, screen: "screen-home", flag: true, due: false },
    { loaded: false, screen: "screen-home", flag: false, due: false },
    { loaded: true, screen: "screen-decks", flag: false, due: false },
    { loaded: true, screen: "screen-auth", flag: false, due: false },
  ] as const)("loaded $loaded, on $screen, flag $flag: $due", ({ loaded, screen, flag, due }) => {
    expect(onboardingDue({ isDataLoaded: loaded, screen: screen as ScreenId, settings: { hasCompletedOnboarding: flag as boolean } })).toBe(due);
  });

  it("opens for a loaded document without settings", () => {
    expect(onboardingDue({ isDataLoaded: true, screen: "screen-home", settings: undefined })).toBe(true);
  });
});
