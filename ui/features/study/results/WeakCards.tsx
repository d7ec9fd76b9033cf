// The cards answered Again or Hard in the session, with a way to study them again.
import { Camera, Check, Code, Layers, List, RotateCcw, Type, type LucideIcon } from "lucide-react";
import {
  RESTUDY_LABEL,
  WEAK_PANEL_TEXT,
  WEAK_PANEL_TITLE,
  WEAK_ROWS_SHOWN,
  weakCardIcon,
  weakCardLabel,
  weakGradeLabel,
  weakOverflowText,
  type WeakCard,
  type WeakCardIcon,
} from "../../../model/study/weak";
import { CardText } from "../../decks";
import { restudyWeakCards } from "../start";

const ICONS: Record<WeakCardIcon, LucideIcon> = { code: Code, camera: Camera, list: List, check: Check, type: Type, layers: Layers };

export function WeakCards({ weak }: { weak: readonly WeakCard[] }) {
  const overflow = weakOverflowText(weak.length);
  return (
    <section className="weak-cards" aria-labelledby="weak-cards-title">
      <div className="weak-cards-head">
        <div>
          <h2 id="weak-cards-title" className="weak-cards-title">
            {WEAK_PANEL_TITLE}
          </h2>
          <p className="weak-cards-subtitle">{WEAK_PANEL_TEXT}</p>
        </div>
        <button type="button" className="btn btn-outline" onClick={restudyWeakCards}>
          <RotateCcw size={15} aria-hidden="true" />
          {RESTUDY_LABEL}
        </button>
      </div>
      <ul className="weak-card-list">
        {weak.slice(0, WEAK_ROWS_SHOWN).map(({ card, grade }) => {
          const Icon = ICONS[weakCardIcon(card)];
          return (
            <li key={card.id} className="weak-card-row">
              <Icon size={15} aria-hidden="true" className="weak-card-icon" />
              <CardText className="weak-card-label" text={weakCardLabel(card)} singleLine />
              <span className={`weak-card-badge ${grade === 1 ? "is-again" : "is-hard"}`}>{weakGradeLabel(grade)}</span>
            </li>
          );
        })}
      </ul>
      {overflow && <p className="weak-cards-more">{overflow}</p>}
    </section>
  );
}
