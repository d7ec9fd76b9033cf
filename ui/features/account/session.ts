// The account's part in starting the interface: the user of the stored
// session, and the store following the account service's sign-in changes.
import { useAppStore, type UserLike } from "../../store/store";
import { accountClient } from "./client";

/** The user of the stored session, or null. */
export async function storedSessionUser(): Promise<UserLike | null> {
  const { data, error } = await accountClient().auth.getSession();
  if (error) console.warn("[boot] stored session unavailable:", error.message);
  return data.session?.user ?? null;
}

/** Keeps `currentUser` in step with the account service; returns the function that stops. */
export function followSignInChanges(): () => void {
  try {
    const { data } = accountClient().auth.onAuthStateChange((_event, session) => {
      useAppStore.getState().setUser(session?.user ?? null);
    });
    return () => data.subscription.unsubscribe();
  } catch (error) {
    console.warn("[account] listener not installed:", error);
    return () => undefined;
  }
}
