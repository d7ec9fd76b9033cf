// The sign-in screen: one centred card showing exactly one form — set new
// password, the e-mail code, the reset request, or sign in / sign up.
import { useEffect, useState, type ReactNode } from "react";
import { useAppStore } from "../../../store/store";
import { CodeForm } from "./CodeForm";
import { useGoogleSignIn } from "./GoogleSignIn";
import { EMPTY_MAIN_FORM, MainForm } from "./MainForm";
import { ResetRequestForm } from "./ResetRequestForm";
import { SetNewPasswordForm } from "./SetNewPasswordForm";
import "./sign-in.css";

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

  // The card rises in when the user comes here and with each change of form,
  // but not the first card when Kivora starts on this screen: the window itself
  // is appearing then.
  const [stillCard, setStillCard] = useState(() => (useAppStore.getState().previousScreen === "screen-splash" ? key : null));
  if (stillCard !== null && stillCard !== key) setStillCard(null);

  return (
    <div className="auth-screen" data-testid="screen-auth">
      <div className="auth-card" key={key} data-still={stillCard === key ? "" : undefined}>
        {form}
      </div>
    </div>
  );
}
