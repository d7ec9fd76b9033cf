// Step two: what Kivora does, in three rows.
import { ArrowLeft, ArrowRight, FileText, Layers, Zap, type LucideIcon } from "lucide-react";
import { Button } from "../../kit/Button";
import { BACK, HOW_IT_WORKS, NEXT, type HowItWorksIcon } from "../../model/onboarding";

const ICONS: Record<HowItWorksIcon, LucideIcon> = { layers: Layers, page: FileText, bolt: Zap };

export function HowItWorksStep({ onBack, onNext }: { onBack(): void; onNext(): void }) {
  return (
    <div className="onboarding-how">
      <h2 className="onboarding-title">{HOW_IT_WORKS.title}</h2>
      <ul className="onboarding-rows">
        {HOW_IT_WORKS.rows.map(({ icon, tint, text }) => {
          const Icon = ICONS[icon];
          return (
            <li key={icon} className="onboarding-row" data-tint={tint}>
              <span className="onboarding-row-tile" aria-hidden="true">
                <Icon size={19} strokeWidth={2} />
              </span>
              <span className="onboarding-row-text">{text}</span>
            </li>
          );
        })}
      </ul>
      <div className="onboarding-actions onboarding-actions-split">
        <Button variant="ghost" size="lg" onClick={onBack}>
          <ArrowLeft size={16} aria-hidden="true" />
          {BACK}
        </Button>
        <Button variant="primary" size="lg" onClick={onNext} autoFocus data-autofocus>
          {NEXT}
          <ArrowRight size={16} aria-hidden="true" />
        </Button>
      </div>
    </div>
  );
}
