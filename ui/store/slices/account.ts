// The signed-in account as the interface knows it, and the sign-in screen's flags.
import { LOCAL_KEYS, readLocal, removeLocal, writeLocal } from "../../platform/local-storage";
import type { AccountUser } from "../../model/types";
import type { SliceCreator } from "./types";

/** What `setUser` accepts: an account service user or the store's own record. */
export interface UserLike {
  id: string;
  email?: string | null;
  user_metadata?: Record<string, unknown> | null;
}

export interface AccountState {
  currentUser: AccountUser | null;
  googleAuthPending: boolean;
  isPasswordReset: boolean;
  profilePic: string | null;
}

export interface AccountActions {
  /** Keeps the user's `id`, `email` and `user_metadata`, or clears the user. */
  setUser(user: UserLike | null): void;
  /** A sign-in finished: sets the user, ends a browser sign-in under way, shows `welcome` and goes home. */
  signedIn(user: UserLike, welcome: string): void;
  setGoogleAuthPending(pending: boolean): void;
  setIsPasswordReset(reset: boolean): void;
  /** Stores the picture under "kivora-profile-pic" (removes it when empty) and sets the field. */
  setProfilePic(picture: string | null): void;
}

export type AccountSlice = AccountState & AccountActions;

function accountUser(user: UserLike): AccountUser {
  return { id: user.id, email: user.email ?? undefined, user_metadata: user.user_metadata ?? {} };
}

export const createAccountSlice: SliceCreator<AccountSlice> = (set, get) => ({
  currentUser: null,
  googleAuthPending: false,
  isPasswordReset: false,
  profilePic: readLocal(LOCAL_KEYS.profilePic) || null,
  setUser: (user) => set({ currentUser: user ? accountUser(user) : null }),
  signedIn: (user, welcome) => {
    set({ currentUser: accountUser(user), googleAuthPending: false });
    get().showToast(welcome);
    get().navigateTo("screen-home");
  },
  setGoogleAuthPending: (googleAuthPending) => set({ googleAuthPending }),
  setIsPasswordReset: (isPasswordReset) => set({ isPasswordReset }),
  setProfilePic: (picture) => {
    if (picture) writeLocal(LOCAL_KEYS.profilePic, picture);
    else removeLocal(LOCAL_KEYS.profilePic);
    set({ profilePic: picture || null });
  },
});
