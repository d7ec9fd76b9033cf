// The account feature: the sign-in and profile screens as destinations, the
// signed-in user's avatar, and the account's part in starting the interface.
import type { Destination } from "../../kit/destinations";
import { ProfileScreen } from "./profile/ProfileScreen";
import { AuthScreen } from "./sign-in/AuthScreen";
import { UserAvatar } from "./UserAvatar";

export const signInDestination: Destination = {
  screen: "screen-auth",
  component: AuthScreen,
  needsUser: false,
  withRail: false,
  guarded: false,
};

export const profileDestination: Destination = {
  screen: "screen-profile",
  component: ProfileScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Profile", icon: UserAvatar, place: "foot" },
  palette: { label: "Go to Profile", icon: UserAvatar, bare: true },
};

export { AuthScreen, ProfileScreen, UserAvatar };
export { handleDeepLink } from "./deep-link";
export { followSignInChanges, storedSessionUser } from "./session";
export { generateCards } from "./backend";
export { deleteGeneration, listGenerations, type GenerationRecord } from "./services";
