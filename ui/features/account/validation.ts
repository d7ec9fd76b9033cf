// Form checks of the sign-in screen. Each returns the message to show, or null.

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export const MIN_PASSWORD_LENGTH = 8;

export function isValidEmail(email: string): boolean {
  return EMAIL_PATTERN.test(email);
}

export function signInProblem(email: string, password: string, online: boolean): string | null {
  if (!isValidEmail(email)) return "Enter a valid email address";
  if (!password) return "Password is required";
  if (!online) return "No internet connection";
  return null;
}

export interface SignUpFields {
  firstName: string;
  email: string;
  password: string;
  confirm: string;
}

export function signUpProblem(fields: SignUpFields, online: boolean): string | null {
  if (!fields.firstName) return "First name is required";
  if (!isValidEmail(fields.email)) return "Enter a valid email address";
  if (fields.password.length < MIN_PASSWORD_LENGTH) return "Password must be at least 8 characters";
  if (fields.password !== fields.confirm) return "Passwords do not match";
  if (!online) return "No internet connection";
  return null;
}

export function newPasswordProblem(password: string, confirm: string): string | null {
  if (password.length < MIN_PASSWORD_LENGTH) return "Password must be at least 8 characters";
  if (password !== confirm) return "Passwords do not match";
  return null;
}
