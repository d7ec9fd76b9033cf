// The submit of a sign-in screen form: a second submit while one runs is
// ignored, the error is cleared, a problem stops it before sending, and the
// busy mark lasts as long as the call.
import { useState, type FormEvent } from "react";
import { CONNECT_FAILED, TIMED_OUT } from "../errors";
import { isTimeout } from "../time-limit";

/** How long sign-in and sign-up wait for the account service. */
export const FORM_TIME_LIMIT_MS = 15_000;

/** The message for a sign-in or sign-up call that threw. */
export function failureMessage(error: unknown): string {
  return isTimeout(error) ? TIMED_OUT : CONNECT_FAILED;
}

export interface FormSubmitSteps {
  setError(message: string): void;
  /** The first problem with the form's values, found before anything is sent. */
  problem(): string | null | undefined;
  send(): Promise<void>;
  /** The message for a call that threw. */
  failure(error: unknown): string;
}

export function useFormSubmit(steps: FormSubmitSteps) {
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
