// The sign-up's second step: the 8-digit code the account service e-mailed.
import { useState } from "react";
import { Button } from "../../../kit/Button";
import { FormError } from "../../../kit/fields";
import { LOCAL_KEYS, writeLocal } from "../../../platform/local-storage";
import { useAppStore } from "../../../store/store";
import { CONNECT_FAILED } from "../errors";
import { resendSignUpCode, verifySignUpCode } from "../services";
import { CodeBoxes } from "./CodeBoxes";
import { emptyCode, joinedCode } from "./code-boxes";
import { SubmitButton } from "./form-parts";
import { useFormSubmit } from "./use-form-submit";

interface CodeFormProps {
  email: string;
  firstName: string;
  onVerified(): void;
}

export function CodeForm({ email, firstName, onVerified }: CodeFormProps) {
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
      onVerified();
      useAppStore.getState().signedIn(user, "Welcome to Kivora!");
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
    <form className="auth-form" onSubmit={onSubmit} noValidate>
      <h1 className="auth-title">Check your email</h1>
      <p className="auth-subtitle">
        Enter the 8-digit code sent to <strong className="auth-email">{email}</strong>
      </p>
      <CodeBoxes boxes={boxes} onChange={setBoxes} disabled={busy} />
      <FormError message={error} />
      <SubmitButton busy={busy}>Verify email</SubmitButton>
      <Button variant="quiet" size="lg" wide onClick={() => void resend()} disabled={resending}>
        Resend code
      </Button>
    </form>
  );
}
