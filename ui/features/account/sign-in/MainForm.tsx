// The first form of the sign-in screen: the brand, the sign-in and sign-up
// tabs, and Google sign-in below them.
import { LinkButton } from "../../../kit/Button";
import { useTheme } from "../../../kit/appearance";
import { Logo } from "../../../kit/Logo";
import { openExternal, privacyUrl, termsUrl } from "../links";
import { GoogleSignIn, type GoogleSignInState } from "./GoogleSignIn";
import { SignInForm } from "./SignInForm";
import { SignUpForm, type SignUpValues } from "./SignUpForm";

type Tab = "signin" | "signup";

/** The values of the sign-in and sign-up tabs; they live as long as the screen. */
export interface MainFormValues {
  tab: Tab;
  signInEmail: string;
  signInPassword: string;
  signUp: SignUpValues;
  errors: Record<Tab, string>;
}

export const EMPTY_MAIN_FORM: MainFormValues = {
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

export function MainForm({ values, onValues, google, onForgot, onCodeSent }: MainFormProps) {
  const theme = useTheme();
  const { tab, errors } = values;
  const setError = (which: Tab) => (message: string) =>
    onValues((all) => ({ ...all, errors: { ...all.errors, [which]: message } }));

  const switchTo = (next: Tab) => {
    if (next === tab) return;
    onValues((all) => ({ ...all, tab: next, errors: { ...all.errors, [next]: "" } }));
  };

  return (
    <div className="auth-form">
      <div className="auth-brand">
        <Logo theme={theme} size={44} />
        <span className="auth-brand-name">Kivora</span>
      </div>
      <p className="auth-subtitle auth-center">{tab === "signin" ? "Welcome back. Sign in to continue." : "Create your account to start."}</p>
      <div className="auth-tabs" role="tablist">
        <button type="button" role="tab" aria-selected={tab === "signin"} className="auth-tab" onClick={() => switchTo("signin")}>
          Sign in
        </button>
        <button type="button" role="tab" aria-selected={tab === "signup"} className="auth-tab" onClick={() => switchTo("signup")}>
          Sign up
        </button>
        <span className="auth-tab-marker" data-tab={tab} aria-hidden="true" />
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
      <div className="auth-divider">
        <span>or</span>
      </div>
      <GoogleSignIn google={google} />
      {tab === "signup" && (
        <p className="auth-legal">
          By creating an account, you agree to our <LinkButton onClick={() => void openExternal(termsUrl())}>Terms of Service</LinkButton> and{" "}
          <LinkButton onClick={() => void openExternal(privacyUrl())}>Privacy Policy</LinkButton>
        </p>
      )}
    </div>
  );
}
