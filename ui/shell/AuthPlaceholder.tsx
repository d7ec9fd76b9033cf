// Stands in for the sign-in screen until the account screens land: the
// full-width welcome card the real screen will fill.
import { Logo } from "./Logo";
import { useTheme } from "./use-theme";

export function AuthPlaceholder() {
  const theme = useTheme();
  return (
    <div className="auth-placeholder">
      <div className="auth-card">
        <Logo theme={theme} size={56} className="auth-logo" />
        <h1 className="auth-title">Sign in</h1>
        <p className="auth-subtitle">Welcome back to Kivora.</p>
        <div className="auth-field-skeleton" />
        <div className="auth-field-skeleton" />
        <div className="auth-button-skeleton" />
        <p className="placeholder-hint">
          Press <kbd className="keycap">Ctrl</kbd> <kbd className="keycap">K</kbd> to jump anywhere.
        </p>
      </div>
    </div>
  );
}
