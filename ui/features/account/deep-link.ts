// Completes sign-ins and password recoveries that come back through kivora:// links.
import type { User } from "@supabase/supabase-js";
import { useAppStore } from "../../store/store";
import { LOCAL_KEYS, writeLocal } from "../../platform/local-storage";
import { firstNameFromProvider, isNewAccount, parseCallback } from "./callback";
import { GOOGLE_FAILED } from "./errors";
import { adoptSession, exchangeCode, getStoredSession } from "./services";
import { withTimeLimit } from "./time-limit";

const SESSION_TIME_LIMIT_MS = 15_000;
const RESET_EXPIRED = "Reset link has expired. Please request a new one.";

function store() {
  return useAppStore.getState();
}

function browserSignInFailed(): void {
  store().showToast(GOOGLE_FAILED);
  store().setGoogleAuthPending(false);
}

function rememberProviderName(user: User): void {
  const firstName = firstNameFromProvider(user.user_metadata);
  if (firstName) writeLocal(LOCAL_KEYS.firstName, firstName);
}

async function completeWithCode(code: string): Promise<void> {
  try {
    const { session, error } = await withTimeLimit(exchangeCode(code), SESSION_TIME_LIMIT_MS);
    if (error || !session?.user) return browserSignInFailed();
    const user = session.user;
    rememberProviderName(user);
    store().signedIn(user, isNewAccount(user) ? "Welcome to Kivora!" : "Welcome back!");
  } catch {
    browserSignInFailed();
  }
}

async function completeWithTokens(accessToken: string, refreshToken: string, recovery: boolean): Promise<void> {
  const refused = () => {
    if (recovery) {
      store().showToast(RESET_EXPIRED);
      store().navigateTo("screen-auth");
    } else {
      browserSignInFailed();
    }
  };
  try {
    const { session, error } = await withTimeLimit(adoptSession(accessToken, refreshToken), SESSION_TIME_LIMIT_MS);
    if (error || !session?.user) return refused();
    if (recovery) {
      store().setUser(session.user);
      store().setIsPasswordReset(true);
      store().navigateTo("screen-auth");
      return;
    }
    rememberProviderName(session.user);
    store().signedIn(session.user, "Welcome back!");
  } catch {
    refused();
  }
}

async function completeWithStoredSession(recovery: boolean): Promise<void> {
  const session = await getStoredSession().catch(() => null);
  if (!session?.user) return;
  store().setUser(session.user);
  if (recovery) {
    store().setIsPasswordReset(true);
    store().navigateTo("screen-auth");
  } else {
    store().navigateTo("screen-home");
  }
}

/** Handles one address delivered by the host's deep-link event. */
export async function handleDeepLink(address: string): Promise<void> {
  const action = parseCallback(address);
  switch (action.kind) {
    case "code":
      return completeWithCode(action.code);
    case "tokens":
      return completeWithTokens(action.accessToken, action.refreshToken, action.recovery);
    case "invalid":
      return browserSignInFailed();
    case "stored-session":
      return completeWithStoredSession(action.recovery);
    case "ignore":
      return;
  }
}
