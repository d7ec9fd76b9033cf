// Shown while the interface boots: the logo of the current theme above a spinner.
import { Logo } from "../kit/Logo";
import { normalizeTheme } from "../kit/theme";

export function Splash() {
  const theme = normalizeTheme(document.documentElement.getAttribute("data-theme"));
  return (
    <div className="splash" data-testid="splash" data-screen="screen-splash">
      <Logo theme={theme} size={80} className="splash-logo" />
      <div className="spinner splash-spinner" role="progressbar" aria-label="Loading" />
    </div>
  );
}
