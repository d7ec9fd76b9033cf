// The form a password recovery link leads to: a new password, twice.
import { useState } from "react";
import { FormError } from "../../../kit/fields";
import { useAppStore } from "../../../store/store";
import { CONNECT_FAILED } from "../errors";
import { updatePassword } from "../services";
import { newPasswordProblem } from "../validation";
import { NewPasswordFields, SubmitButton } from "./form-parts";
import { useFormSubmit } from "./use-form-submit";

export function SetNewPasswordForm() {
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
    <form className="auth-form" onSubmit={onSubmit} noValidate>
      <h1 className="auth-title">Set new password</h1>
      <p className="auth-subtitle">Choose a strong password for your account.</p>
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
