// Asking for a password reset link. The answer looks the same whether the
// address has an account or not.
import { useState, type FormEvent } from "react";
import { Button } from "../../../kit/Button";
import { Field, FormError, TextInput } from "../../../kit/fields";
import { Spinner } from "../../../kit/Spinner";
import { requestPasswordReset } from "../services";
import { isValidEmail } from "../validation";

export function ResetRequestForm({ onClose }: { onClose(): void }) {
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
      <div className="auth-form">
        <h1 className="auth-title">Reset password</h1>
        <p className="auth-sent" role="status">
          Reset link sent to <strong className="auth-email">{sentTo}</strong>. Check your inbox.
        </p>
        <Button variant="primary" size="lg" wide onClick={onClose} autoFocus>
          Back to sign in
        </Button>
      </div>
    );
  }

  return (
    <form className="auth-form" onSubmit={(event) => void submit(event)} noValidate>
      <h1 className="auth-title">Reset password</h1>
      <p className="auth-subtitle">We'll send a reset link to your email.</p>
      <Field label="Email">
        <TextInput type="email" value={email} onChange={(event) => setEmail(event.target.value)} placeholder="you@example.com" autoFocus autoComplete="email" />
      </Field>
      <FormError message={error} />
      <div className="auth-actions">
        <Button variant="quiet" size="lg" onClick={onClose}>
          Cancel
        </Button>
        <Button type="submit" variant="primary" size="lg" disabled={sending}>
          {sending && <Spinner />}
          <span>Send link</span>
        </Button>
      </div>
    </form>
  );
}
