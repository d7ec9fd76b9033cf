// Sign in with e-mail and password.
import { LinkButton } from "../../../kit/Button";
import { Field, FormError, TextInput } from "../../../kit/fields";
import { PasswordField } from "../../../kit/PasswordField";
import { LOCAL_KEYS, writeLocal } from "../../../platform/local-storage";
import { useAppStore } from "../../../store/store";
import { authErrorMessage } from "../errors";
import { signIn } from "../services";
import { isOnline, withTimeLimit } from "../time-limit";
import { signInProblem } from "../validation";
import { SubmitButton } from "./form-parts";
import { FORM_TIME_LIMIT_MS, failureMessage, useFormSubmit } from "./use-form-submit";

interface SignInFormProps {
  email: string;
  password: string;
  onEmail(value: string): void;
  onPassword(value: string): void;
  error: string;
  onError(message: string): void;
  onForgot(): void;
}

export function SignInForm({ email, password, onEmail, onPassword, error, onError, onForgot }: SignInFormProps) {
  const { busy, onSubmit } = useFormSubmit({
    setError: onError,
    problem: () => signInProblem(email, password, isOnline()),
    send: async () => {
      const { user, error: serviceError } = await withTimeLimit(signIn(email, password), FORM_TIME_LIMIT_MS);
      if (serviceError) return onError(authErrorMessage(serviceError));
      if (!user) return onError("Sign in failed - no session returned. Please try again.");
      const firstName = user.user_metadata?.first_name;
      if (typeof firstName === "string" && firstName) writeLocal(LOCAL_KEYS.firstName, firstName);
      useAppStore.getState().signedIn(user, "Welcome back!");
    },
    failure: failureMessage,
  });

  return (
    <form className="auth-form" onSubmit={onSubmit} noValidate>
      <Field label="Email">
        <TextInput type="email" value={email} onChange={(event) => onEmail(event.target.value)} placeholder="you@example.com" autoFocus autoComplete="email" />
      </Field>
      <Field label="Password">
        <PasswordField value={password} onValueChange={onPassword} autoComplete="current-password" />
      </Field>
      <FormError message={error} />
      <SubmitButton busy={busy}>Sign in</SubmitButton>
      <LinkButton className="auth-forgot" onClick={onForgot}>
        Forgot password?
      </LinkButton>
    </form>
  );
}
