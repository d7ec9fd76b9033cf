// The sign-in screen: one centred card showing exactly one form — set new
// password, the e-mail code, the reset request, or sign in / sign up.
import { useEffect, useRef, useState, type FormEvent, type ReactNode } from "react";
import { Logo } from "../../../kit/Logo";
import { useTheme } from "../../../kit/appearance";
import { useAppStore } from "../../../store/store";
import { LOCAL_KEYS, writeLocal } from "../../../platform/local-storage";
import { CodeBoxes } from "./CodeBoxes";
import { PasswordField } from "../../../kit/PasswordField";
import { Spinner } from "../../../kit/Spinner";
import { emptyCode, joinedCode } from "./code-boxes";
import { CONNECT_FAILED, GOOGLE_FAILED, TIMED_OUT, authErrorMessage } from "../errors";
import { openExternal, privacyUrl, termsUrl } from "../links";
import {
  googleSignInAddress,
  requestPasswordReset,
  resendSignUpCode,
  signIn,
  signUp,
  updatePassword,
  verifySignUpCode,
} from "../services";
import { isOnline, isTimeout, withTimeLimit } from "../time-limit";
import { isValidEmail, newPasswordProblem, signInProblem, signUpProblem } from "../validation";
import "../account.css";

const FORM_TIME_LIMIT_MS = 15_000;
const GOOGLE_START_LIMIT_MS = 10_000;
const GOOGLE_CANCEL_AFTER_MS = 5_000;
const GOOGLE_ROUND_TRIP_MS = 60_000;

type Tab = "signin" | "signup";

function failureMessage(error: unknown): string {
  return isTimeout(error) ? TIMED_OUT : CONNECT_FAILED;
}

interface FormSubmitSteps {
  setError(message: string): void;
  /** The first problem with the form's values, found before anything is sent. */
  problem(): string | null | undefined;
  send(): Promise<void>;
  /** The message for a call that threw. */
  failure(error: unknown): string;
}

/** A form's submit: a second submit while one runs is ignored, the error is cleared,
 *  a problem stops it before sending, and the busy mark lasts as long as the call. */
function useFormSubmit(steps: FormSubmitSteps) {
  const [busy, setBusy] = useState(false);
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    steps.setError("");
    const problem = steps.problem();
    if (problem) return steps.setError(problem);
    setBusy(true);
    try {
      await steps.send();
    } catch (error) {
      steps.setError(steps.failure(error));
    } finally {
      setBusy(false);
    }
  };
  return { busy, onSubmit: (event: FormEvent) => void submit(event) };
}

function FormError({ message }: { message: string }) {
  if (!message) return null;
  return (
    <div className="acc-error" role="alert">
      {message}
    </div>
  );
}

function SubmitButton({ busy, disabled, children }: { busy: boolean; disabled?: boolean; children: ReactNode }) {
  return (
    <button type="submit" className="acc-btn acc-btn-primary acc-btn-wide" disabled={busy || disabled} aria-busy={busy}>
      {busy && <Spinner />}
      <span>{children}</span>
    </button>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="acc-field">
      <span className="acc-label">{label}</span>
      {children}
    </label>
  );
}

interface NewPasswordFieldsProps {
  labels: [password: string, confirm: string];
  password: string;
  confirm: string;
  onPasswordChange(value: string): void;
  onConfirmChange(value: string): void;
  autoFocus?: boolean;
}

/** A new password and its confirmation, as sign-up and the reset form ask for them. */
function NewPasswordFields({ labels, password, confirm, onPasswordChange, onConfirmChange, autoFocus }: NewPasswordFieldsProps) {
  return (
    <>
      <Field label={labels[0]}>
        <PasswordField value={password} onValueChange={onPasswordChange} placeholder="At least 8 characters" autoFocus={autoFocus} autoComplete="new-password" />
      </Field>
      <Field label={labels[1]}>
        <PasswordField value={confirm} onValueChange={onConfirmChange} autoComplete="new-password" />
      </Field>
    </>
  );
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

interface GoogleSignInState {
  pending: boolean;
  showCancel: boolean;
  start(): Promise<void>;
  cancel(): void;
}

/** Google sign-in through the browser: "Cancel" appears after 5 s, the whole
 *  round trip is given 60 s. The timers belong to the screen, not to a form,
 *  so that switching forms keeps them; leaving the screen cancels them. */
function useGoogleSignIn(): GoogleSignInState {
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

function GoogleSignIn({ google }: { google: GoogleSignInState }) {
  return (
    <div className="acc-google">
      <button type="button" className="acc-btn acc-btn-outline acc-btn-wide" onClick={() => void google.start()} disabled={google.pending}>
        {google.pending ? <Spinner /> : <GoogleMark />}
        <span>{google.pending ? "Please continue in browser…" : "Continue with Google"}</span>
      </button>
      {google.pending && google.showCancel && (
        <button type="button" className="acc-link acc-google-cancel" onClick={google.cancel}>
          Cancel
        </button>
      )}
    </div>
  );
}

function SetNewPasswordForm() {
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [error, setError] = useState("");

  const { busy, onSubmit } = useFormSubmit({
    setError,
    problem: () => newPasswordProblem(password, confirm),
    send: async () => {
      const { error: serviceError } = await updatePassword(password);
      if (serviceError) {
        setError(serviceError.message || "Failed to update password. Please try again.");
        return;
      }
      const store = useAppStore.getState();
      store.showToast("Password updated successfully.");
      store.setIsPasswordReset(false);
      if (store.currentUser) store.navigateTo("screen-home");
    },
    failure: () => CONNECT_FAILED,
  });

  return (
    <form className="acc-form" onSubmit={onSubmit} noValidate>
      <h1 className="acc-title">Set new password</h1>
      <p className="acc-subtitle">Choose a strong password for your account.</p>
      <NewPasswordFields
        labels={["New password", "Confirm new password"]}
        password={password}
        confirm={confirm}
        onPasswordChange={setPassword}
        onConfirmChange={setConfirm}
        autoFocus
      />
      <FormError message={error} />
      <SubmitButton busy={busy}>Update password</SubmitButton>
    </form>
  );
}

interface CodeFormProps {
  email: string;
  firstName: string;
  onVerified(): void;
}

function CodeForm({ email, firstName, onVerified }: CodeFormProps) {
  const [boxes, setBoxes] = useState(emptyCode);
  const [error, setError] = useState("");
  const [resending, setResending] = useState(false);

  const code = joinedCode(boxes) ?? "";
  const { busy, onSubmit } = useFormSubmit({
    setError,
    problem: () => (code ? null : "Please enter all 8 digits"),
    send: async () => {
      const { user, error: serviceError } = await verifySignUpCode(email, code);
      if (serviceError) return setError("Invalid code - check your email and try again.");
      if (!user) return setError("Verification failed. Please try again.");
      if (firstName) writeLocal(LOCAL_KEYS.firstName, firstName);
      const store = useAppStore.getState();
      store.setUser(user);
      onVerified();
      store.showToast("Welcome to Kivora!");
      store.navigateTo("screen-home");
    },
    failure: () => CONNECT_FAILED,
  });

  const resend = async () => {
    setResending(true);
    try {
      await resendSignUpCode(email);
    } catch {
      // The toast follows whatever the service answered.
    } finally {
      setResending(false);
      useAppStore.getState().showToast("Code resent");
    }
  };

  return (
    <form className="acc-form" onSubmit={onSubmit} noValidate>
      <h1 className="acc-title">Check your email</h1>
      <p className="acc-subtitle">
        Enter the 8-digit code sent to <strong className="acc-email">{email}</strong>
      </p>
      <CodeBoxes boxes={boxes} onChange={setBoxes} disabled={busy} />
      <FormError message={error} />
      <SubmitButton busy={busy}>Verify email</SubmitButton>
      <button type="button" className="acc-btn acc-btn-ghost acc-btn-wide" onClick={() => void resend()} disabled={resending}>
        Resend code
      </button>
    </form>
  );
}

function ResetRequestForm({ onClose }: { onClose(): void }) {
  const [email, setEmail] = useState("");
  const [error, setError] = useState("");
  const [sending, setSending] = useState(false);
  const [sentTo, setSentTo] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (sending) return;
    setError("");
    if (!isValidEmail(email)) return setError("Enter a valid email address");
    setSending(true);
    try {
      await requestPasswordReset(email);
    } catch {
      // The answer is not shown: an unknown address must look like a known one.
    } finally {
      setSending(false);
      setSentTo(email);
    }
  };

  if (sentTo !== null) {
    return (
      <div className="acc-form">
        <h1 className="acc-title">Reset password</h1>
        <p className="acc-sent" role="status">
          Reset link sent to <strong className="acc-email">{sentTo}</strong>. Check your inbox.
        </p>
        <button type="button" className="acc-btn acc-btn-primary acc-btn-wide" onClick={onClose} autoFocus>
          Back to sign in
        </button>
      </div>
    );
  }

  return (
    <form className="acc-form" onSubmit={(event) => void submit(event)} noValidate>
      <h1 className="acc-title">Reset password</h1>
      <p className="acc-subtitle">We'll send a reset link to your email.</p>
      <Field label="Email">
        <input className="acc-input" type="email" value={email} onChange={(event) => setEmail(event.target.value)} placeholder="you@example.com" autoFocus autoComplete="email" />
      </Field>
      <FormError message={error} />
      <div className="acc-row">
        <button type="button" className="acc-btn acc-btn-ghost" onClick={onClose}>
          Cancel
        </button>
        <button type="submit" className="acc-btn acc-btn-primary" disabled={sending}>
          {sending && <Spinner />}
          <span>Send link</span>
        </button>
      </div>
    </form>
  );
}

interface SignInFormProps {
  email: string;
  password: string;
  onEmail(value: string): void;
  onPassword(value: string): void;
  error: string;
  onError(message: string): void;
  onForgot(): void;
}

function SignInForm({ email, password, onEmail, onPassword, error, onError, onForgot }: SignInFormProps) {

  const { busy, onSubmit } = useFormSubmit({
    setError: onError,
    problem: () => signInProblem(email, password, isOnline()),
    send: async () => {
      const { user, error: serviceError } = await withTimeLimit(signIn(email, password), FORM_TIME_LIMIT_MS);
      if (serviceError) return onError(authErrorMessage(serviceError));
      if (!user) return onError("Sign in failed - no session returned. Please try again.");
      const firstName = user.user_metadata?.first_name;
      if (typeof firstName === "string" && firstName) writeLocal(LOCAL_KEYS.firstName, firstName);
      const store = useAppStore.getState();
      store.setUser(user);
      store.showToast("Welcome back!");
      store.navigateTo("screen-home");
    },
    failure: failureMessage,
  });

  return (
    <form className="acc-form" onSubmit={onSubmit} noValidate>
      <Field label="Email">
        <input className="acc-input" type="email" value={email} onChange={(event) => onEmail(event.target.value)} placeholder="you@example.com" autoFocus autoComplete="email" />
      </Field>
      <Field label="Password">
        <PasswordField value={password} onValueChange={onPassword} autoComplete="current-password" />
      </Field>
      <FormError message={error} />
      <SubmitButton busy={busy}>Sign in</SubmitButton>
      <button type="button" className="acc-link acc-forgot" onClick={onForgot}>
        Forgot password?
      </button>
    </form>
  );
}

interface SignUpValues {
  firstName: string;
  email: string;
  password: string;
  confirm: string;
}

interface SignUpFormProps {
  values: SignUpValues;
  onValues(values: SignUpValues): void;
  error: string;
  onError(message: string): void;
  onCodeSent(email: string, firstName: string): void;
}

function SignUpForm({ values, onValues, error, onError, onCodeSent }: SignUpFormProps) {
  const set = (key: keyof SignUpValues) => (value: string) => onValues({ ...values, [key]: value });

  const { busy, onSubmit } = useFormSubmit({
    setError: onError,
    problem: () => signUpProblem(values, isOnline()),
    send: async () => {
      const { error: serviceError } = await withTimeLimit(signUp(values.email, values.password, values.firstName), FORM_TIME_LIMIT_MS);
      if (serviceError) return onError(authErrorMessage(serviceError));
      onCodeSent(values.email, values.firstName);
    },
    failure: failureMessage,
  });

  return (
    <form className="acc-form" onSubmit={onSubmit} noValidate>
      <Field label="First name">
        <input className="acc-input" value={values.firstName} onChange={(event) => set("firstName")(event.target.value)} placeholder="Your name" autoFocus autoComplete="given-name" />
      </Field>
      <Field label="Email">
        <input className="acc-input" type="email" value={values.email} onChange={(event) => set("email")(event.target.value)} placeholder="you@example.com" autoComplete="email" />
      </Field>
      <NewPasswordFields
        labels={["Password", "Confirm password"]}
        password={values.password}
        confirm={values.confirm}
        onPasswordChange={set("password")}
        onConfirmChange={set("confirm")}
      />
      <FormError message={error} />
      <SubmitButton busy={busy}>Create account</SubmitButton>
    </form>
  );
}

/** The values of the sign-in and sign-up tabs; they live as long as the screen. */
interface MainFormValues {
  tab: Tab;
  signInEmail: string;
  signInPassword: string;
  signUp: SignUpValues;
  errors: Record<Tab, string>;
}

const EMPTY_MAIN_FORM: MainFormValues = {
  tab: "signin",
  signInEmail: "",
  signInPassword: "",
  signUp: { firstName: "", email: "", password: "", confirm: "" },
  errors: { signin: "", signup: "" },
};

interface MainFormProps {
  values: MainFormValues;
  onValues(update: (values: MainFormValues) => MainFormValues): void;
  google: GoogleSignInState;
  onForgot(): void;
  onCodeSent(email: string, firstName: string): void;
}

function MainForm({ values, onValues, google, onForgot, onCodeSent }: MainFormProps) {
  const theme = useTheme();
  const { tab, errors } = values;
  const setError = (which: Tab) => (message: string) =>
    onValues((all) => ({ ...all, errors: { ...all.errors, [which]: message } }));

  const switchTo = (next: Tab) => {
    if (next === tab) return;
    onValues((all) => ({ ...all, tab: next, errors: { ...all.errors, [next]: "" } }));
  };

  return (
    <div className="acc-form">
      <div className="acc-brand">
        <Logo theme={theme} size={44} />
        <span className="acc-brand-name">Kivora</span>
      </div>
      <p className="acc-subtitle acc-center">{tab === "signin" ? "Welcome back. Sign in to continue." : "Create your account to start."}</p>
      <div className="acc-tabs" role="tablist">
        <button type="button" role="tab" aria-selected={tab === "signin"} className="acc-tab" onClick={() => switchTo("signin")}>
          Sign in
        </button>
        <button type="button" role="tab" aria-selected={tab === "signup"} className="acc-tab" onClick={() => switchTo("signup")}>
          Sign up
        </button>
        <span className="acc-tab-marker" data-tab={tab} aria-hidden="true" />
      </div>
      {tab === "signin" ? (
        <SignInForm
          email={values.signInEmail}
          password={values.signInPassword}
          onEmail={(signInEmail) => onValues((all) => ({ ...all, signInEmail }))}
          onPassword={(signInPassword) => onValues((all) => ({ ...all, signInPassword }))}
          error={errors.signin}
          onError={setError("signin")}
          onForgot={onForgot}
        />
      ) : (
        <SignUpForm
          values={values.signUp}
          onValues={(signUp) => onValues((all) => ({ ...all, signUp }))}
          error={errors.signup}
          onError={setError("signup")}
          onCodeSent={onCodeSent}
        />
      )}
      <div className="acc-divider">
        <span>or</span>
      </div>
      <GoogleSignIn google={google} />
      {tab === "signup" && (
        <p className="acc-legal">
          By creating an account, you agree to our{" "}
          <button type="button" className="acc-link" onClick={() => void openExternal(termsUrl())}>
            Terms of Service
          </button>{" "}
          and{" "}
          <button type="button" className="acc-link" onClick={() => void openExternal(privacyUrl())}>
            Privacy Policy
          </button>
        </p>
      )}
    </div>
  );
}

export function AuthScreen() {
  const isPasswordReset = useAppStore((state) => state.isPasswordReset);
  const [awaiting, setAwaiting] = useState<{ email: string; firstName: string } | null>(null);
  const [resetOpen, setResetOpen] = useState(false);
  const google = useGoogleSignIn();
  const [mainValues, setMainValues] = useState(EMPTY_MAIN_FORM);

  // Leaving the screen ends a password recovery that was not completed. (An
  // unmount while the screen is still current is not a leave, e.g. a remount.)
  useEffect(
    () => () => {
      const store = useAppStore.getState();
      if (store.screen !== "screen-auth") store.setIsPasswordReset(false);
    },
    [],
  );

  let form: ReactNode;
  let key: string;
  if (isPasswordReset) {
    key = "new-password";
    form = <SetNewPasswordForm />;
  } else if (awaiting) {
    key = "code";
    form = <CodeForm email={awaiting.email} firstName={awaiting.firstName} onVerified={() => setAwaiting(null)} />;
  } else if (resetOpen) {
    key = "reset";
    form = (
      <ResetRequestForm
        onClose={() => {
          setResetOpen(false);
          setMainValues((all) => ({ ...all, tab: "signin" }));
        }}
      />
    );
  } else {
    key = "main";
    form = (
      <MainForm
        values={mainValues}
        onValues={setMainValues}
        google={google}
        onForgot={() => setResetOpen(true)}
        onCodeSent={(email, firstName) => setAwaiting({ email, firstName })}
      />
    );
  }

  return (
    <div className="acc-screen" data-testid="screen-auth">
      <div className="acc-card" key={key}>
        {form}
      </div>
    </div>
  );
}
