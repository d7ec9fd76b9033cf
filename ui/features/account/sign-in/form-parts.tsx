// Parts the sign-in screen's forms share: the wide submit button and the pair
// of new-password fields.
import type { ReactNode } from "react";
import { Button } from "../../../kit/Button";
import { Field } from "../../../kit/fields";
import { PasswordField } from "../../../kit/PasswordField";
import { Spinner } from "../../../kit/Spinner";

export function SubmitButton({ busy, disabled, children }: { busy: boolean; disabled?: boolean; children: ReactNode }) {
  return (
    <Button type="submit" variant="primary" size="lg" wide disabled={busy || disabled} aria-busy={busy}>
      {busy && <Spinner />}
      <span>{children}</span>
    </Button>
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
export function NewPasswordFields({ labels, password, confirm, onPasswordChange, onConfirmChange, autoFocus }: NewPasswordFieldsProps) {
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
