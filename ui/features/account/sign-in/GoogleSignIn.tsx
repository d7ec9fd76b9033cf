// Google sign-in through the browser: "Cancel" appears after 5 s, the whole
// round trip is given 60 s. The timers belong to the screen, not to a form,
// so that switching forms keeps them; leaving the screen cancels them.
import { useEffect, useRef, useState } from "react";
import { Button, LinkButton } from "../../../kit/Button";
import { Spinner } from "../../../kit/Spinner";
import { useAppStore } from "../../../store/store";
import { GOOGLE_FAILED } from "../errors";
import { openExternal } from "../links";
import { googleSignInAddress } from "../services";
import { isOnline, isTimeout, withTimeLimit } from "../time-limit";

const GOOGLE_START_LIMIT_MS = 10_000;
const GOOGLE_CANCEL_AFTER_MS = 5_000;
const GOOGLE_ROUND_TRIP_MS = 60_000;

export interface GoogleSignInState {
  pending: boolean;
  showCancel: boolean;
  start(): Promise<void>;
  cancel(): void;
}

export function useGoogleSignIn(): GoogleSignInState {
  const pending = useAppStore((state) => state.googleAuthPending);
  const [showCancel, setShowCancel] = useState(false);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);

  const clearTimers = () => {
    timers.current.forEach(clearTimeout);
    timers.current = [];
  };

  useEffect(() => {
    if (!pending) {
      clearTimers();
      setShowCancel(false);
    }
  }, [pending]);
  useEffect(() => clearTimers, []);

  const start = async () => {
    const store = useAppStore.getState();
    if (!isOnline()) {
      store.showToast("No internet connection");
      return;
    }
    store.setGoogleAuthPending(true);
    setShowCancel(false);
    clearTimers();
    timers.current = [
      setTimeout(() => setShowCancel(true), GOOGLE_CANCEL_AFTER_MS),
      setTimeout(() => {
        useAppStore.getState().setGoogleAuthPending(false);
        useAppStore.getState().showToast("Sign in timed out, please try again.");
      }, GOOGLE_ROUND_TRIP_MS),
    ];
    try {
      const { url, error } = await withTimeLimit(googleSignInAddress(), GOOGLE_START_LIMIT_MS);
      if (error || !url) {
        store.setGoogleAuthPending(false);
        store.showToast(GOOGLE_FAILED);
        return;
      }
      // Without a browser the callback can never come: say so now rather than after 60 s.
      if (!(await openExternal(url))) {
        store.setGoogleAuthPending(false);
        store.showToast(GOOGLE_FAILED);
      }
    } catch (error) {
      store.setGoogleAuthPending(false);
      store.showToast(isTimeout(error) ? "Connection timed out, please try again." : GOOGLE_FAILED);
    }
  };

  return { pending, showCancel, start, cancel: () => useAppStore.getState().setGoogleAuthPending(false) };
}

function GoogleMark() {
  return (
    <svg width="18" height="18" viewBox="0 0 48 48" aria-hidden="true">
      <path fill="#FFC107" d="M43.6 20.5H42V20H24v8h11.3C33.7 32.7 29.2 36 24 36c-6.6 0-12-5.4-12-12s5.4-12 12-12c3.1 0 5.8 1.2 7.9 3.1l5.7-5.7C34 6.1 29.3 4 24 4 12.9 4 4 12.9 4 24s8.9 20 20 20 20-8.9 20-20c0-1.3-.1-2.4-.4-3.5z" />
      <path fill="#FF3D00" d="M6.3 14.7l6.6 4.8C14.7 15.1 19 12 24 12c3.1 0 5.8 1.2 7.9 3.1l5.7-5.7C34 6.1 29.3 4 24 4 16.3 4 9.7 8.3 6.3 14.7z" />
      <path fill="#4CAF50" d="M24 44c5.2 0 9.9-2 13.4-5.2l-6.2-5.2C29.2 35.1 26.7 36 24 36c-5.2 0-9.6-3.3-11.3-8l-6.5 5C9.5 39.6 16.2 44 24 44z" />
      <path fill="#1976D2" d="M43.6 20.5H42V20H24v8h11.3c-.8 2.2-2.2 4.2-4.1 5.6l6.2 5.2C37 39.2 44 34 44 24c0-1.3-.1-2.4-.4-3.5z" />
    </svg>
  );
}

export function GoogleSignIn({ google }: { google: GoogleSignInState }) {
  return (
    <div className="auth-google">
      <Button variant="outline" size="lg" wide onClick={() => void google.start()} disabled={google.pending}>
        {google.pending ? <Spinner /> : <GoogleMark />}
        <span>{google.pending ? "Please continue in browser…" : "Continue with Google"}</span>
      </Button>
      {google.pending && google.showCancel && (
        <LinkButton className="auth-google-cancel" onClick={google.cancel}>
          Cancel
        </LinkButton>
      )}
    </div>
  );
}
