// Sign up: name, e-mail and a new password; the service then e-mails a code.
import { Field, FormError, TextInput } from "../../../kit/fields";
import { authErrorMessage } from "../errors";
import { signUp } from "../services";
import { isOnline, withTimeLimit } from "../time-limit";
import { signUpProblem } from "../validation";
import { NewPasswordFields, SubmitButton } from "./form-parts";
import { FORM_TIME_LIMIT_MS, failureMessage, useFormSubmit } from "./use-form-submit";

export interface SignUpValues {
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

export function SignUpForm({ values, onValues, error, onError, onCodeSent }: SignUpFormProps) {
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
    <form className="auth-form" onSubmit={onSubmit} noValidate>
      <Field label="First name">
        <TextInput value={values.firstName} onChange={(event) => set("firstName")(event.target.value)} placeholder="Your name" autoFocus autoComplete="given-name" />
      </Field>
      <Field label="Email">
        <TextInput type="email" value={values.email} onChange={(event) => set("email")(event.target.value)} placeholder="you@example.com" autoComplete="email" />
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
