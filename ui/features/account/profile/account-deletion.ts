// Deleting the account: re-check the password, ask the backend, then clear
// everything of the account that lives on this machine.
import { LOCAL_KEYS, removeLocal } from "../../../platform/local-storage";
import { useAppStore } from "../../../store/store";
import { deleteAccountOnServer } from "../backend";
import { signIn, signOut } from "../services";

async function clearLocalAccount(): Promise<void> {
  try {
    await signOut();
  } catch (error) {
    console.warn("[profile] sign out after deletion failed:", error);
  }
  // Forgets the document in memory and any save not yet sent, so nothing of the
  // deleted account is written back after the file is gone.
  try {
    await useAppStore.getState().deleteDataFile();
  } catch (error) {
    console.warn("[profile] delete_data failed:", error);
  }
  removeLocal(LOCAL_KEYS.firstName);
  removeLocal(LOCAL_KEYS.profilePic);
  removeLocal(LOCAL_KEYS.auth);
  const store = useAppStore.getState();
  store.setUser(null);
  store.setStudySession(null);
  store.setProfilePic(null);
  store.navigateTo("screen-auth");
  store.showToast("Account deleted");
}

/** Deletes the signed-in account. `password` re-checks a password account; null for
 *  a browser-created account confirmed by typing. True when the account is gone. */
export async function deleteAccount({ password }: { password: string | null }): Promise<boolean> {
  const { currentUser: user, showToast } = useAppStore.getState();
  if (!user?.email) return false;
  try {
    if (password !== null) {
      const { error } = await signIn(user.email, password);
      if (error) {
        showToast("Incorrect password");
        return false;
      }
    }
    if (!(await deleteAccountOnServer(user.id))) {
      showToast("Failed to delete account");
      return false;
    }
  } catch {
    showToast("Failed to delete account. Please try again.");
    return false;
  }
  await clearLocalAccount();
  return true;
}
