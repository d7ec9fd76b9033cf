// Typed wrappers over the one account service client: every authentication
// operation and table call the interface makes goes through here.
import type { AuthError, Session, User } from "@supabase/supabase-js";
import { accountClient } from "./client";
import { CALLBACK_ADDRESS } from "./callback";

export interface UserResult {
  user: User | null;
  error: AuthError | null;
}

export interface SessionResult {
  session: Session | null;
  error: AuthError | null;
}

/** The stored session, refreshed by the client when it is about to expire. */
export async function getStoredSession(): Promise<Session | null> {
  const { data, error } = await accountClient().auth.getSession();
  if (error) throw error;
  return data.session;
}

/** The current user record as the service knows it now. */
export async function fetchUser(): Promise<User> {
  const { data, error } = await accountClient().auth.getUser();
  if (error) throw error;
  return data.user;
}

/** Calls `listener` with the session's user (or null) on every change of the session. */
export function onUserChange(listener: (user: User | null) => void): () => void {
  const { data } = accountClient().auth.onAuthStateChange((_event, session) => listener(session?.user ?? null));
  return () => data.subscription.unsubscribe();
}

export async function signIn(email: string, password: string): Promise<UserResult> {
  const { data, error } = await accountClient().auth.signInWithPassword({ email, password });
  return { user: data.session?.user ?? null, error };
}

/** Registers the account; the service then mails an eight-digit code. */
export async function signUp(email: string, password: string, firstName: string): Promise<{ error: AuthError | null }> {
  const { error } = await accountClient().auth.signUp({ email, password, options: { data: { first_name: firstName } } });
  return { error };
}

export async function verifySignUpCode(email: string, token: string): Promise<UserResult> {
  const { data, error } = await accountClient().auth.verifyOtp({ email, token, type: "signup" });
  return { user: data.user ?? data.session?.user ?? null, error };
}

export async function resendSignUpCode(email: string): Promise<void> {
  await accountClient().auth.resend({ type: "signup", email });
}

/** The address of the service's Google sign-in page, to open in the browser. */
export async function googleSignInAddress(): Promise<{ url: string | null; error: AuthError | null }> {
  const { data, error } = await accountClient().auth.signInWithOAuth({
    provider: "google",
    options: { redirectTo: CALLBACK_ADDRESS, skipBrowserRedirect: true, scopes: "openid email profile" },
  });
  return { url: data?.url ?? null, error };
}

export async function exchangeCode(code: string): Promise<SessionResult> {
  const { data, error } = await accountClient().auth.exchangeCodeForSession(code);
  return { session: data?.session ?? null, error };
}

export async function adoptSession(accessToken: string, refreshToken: string): Promise<SessionResult> {
  const { data, error } = await accountClient().auth.setSession({ access_token: accessToken, refresh_token: refreshToken });
  return { session: data?.session ?? null, error };
}

export async function requestPasswordReset(email: string): Promise<void> {
  await accountClient().auth.resetPasswordForEmail(email, { redirectTo: CALLBACK_ADDRESS });
}

export async function updatePassword(password: string): Promise<{ error: AuthError | null }> {
  const { error } = await accountClient().auth.updateUser({ password });
  return { error };
}

export async function updateFirstName(firstName: string): Promise<User | null> {
  const { data, error } = await accountClient().auth.updateUser({ data: { first_name: firstName } });
  if (error) throw error;
  return data.user;
}

export async function signOut(): Promise<void> {
  await accountClient().auth.signOut();
}

/** One row of the card generation history. */
export interface GenerationRecord {
  id: string;
  deck_name: string;
  deck_id: string | null;
  card_count: number;
  generation_mode: string;
  created_at: string;
}

export async function listGenerations(userId: string): Promise<GenerationRecord[]> {
  const { data, error } = await accountClient()
    .from("ai_generations")
    .select("id, deck_name, deck_id, card_count, generation_mode, created_at")
    .eq("user_id", userId)
    .order("created_at", { ascending: false });
  if (error) throw error;
  return (data ?? []) as GenerationRecord[];
}

/** Deletes one history row; returns the rows the service removed. */
export async function deleteGeneration(id: string): Promise<GenerationRecord[]> {
  const { data, error } = await accountClient().from("ai_generations").delete().eq("id", id).select();
  if (error) throw error;
  return (data ?? []) as GenerationRecord[];
}
