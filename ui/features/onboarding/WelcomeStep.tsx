// Step one: the logo, the welcome and the way in.
import { ArrowRight } from "lucide-react";
import { useTheme } from "../../kit/appearance";
import { Button } from "../../kit/Button";
import { Logo } from "../../kit/Logo";
import { WELCOME } from "../../model/onboarding";

export function WelcomeStep({ onStart }: { onStart(): void }) {
  const theme = useTheme();
  return (
    <div className="onboarding-welcome">
      <div className="onboarding-welcome-body">
        <div className="onboarding-logo">
          <Logo theme={theme} size={75} />
        </div>
        <h2 className="onboarding-title">{WELCOME.title}</h2>
        <div className="onboarding-lines">
          {WELCOME.lines.map((line) => (
            <p key={line}>{line}</p>
          ))}
        </div>
      </div>
      <div className="onboarding-actions">
        <Button variant="primary" size="lg" wide onClick={onStart} autoFocus data-autofocus>
          {WELCOME.start}
          <ArrowRight size={16} aria-hidden="true" />
        </Button>
      </div>
    </div>
  );
}
