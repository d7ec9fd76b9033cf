// The study screen's header: leave, what is studied, how far the session is,
// the accuracy so far, undo and the keyboard shortcuts.
import { Undo2, X } from "lucide-react";
import { accuracySoFar, sessionPositionText } from "../../../model/study/session";
import { studyModeInfo } from "../../../model/study/modes";
import type { StudyView } from "../../../model/study/views";
import type { Deck, StudySession } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { ShortcutsPopover } from "./ShortcutsPopover";

export interface StudyHeaderProps {
  session: StudySession;
  decks: readonly Deck[];
  canUndo: boolean;
  onEnd(): void;
  view: StudyView | null;
}

function deckTitle(session: StudySession, decks: readonly Deck[]): string {
  if (session.deckId === "mixed") return "All Decks";
  return decks.find((deck) => deck.id === session.deckId)?.name ?? "Study session";
}

export function StudyHeader({ session, decks, canUndo, onEnd, view }: StudyHeaderProps) {
  const total = session.cards.length;
  const position = Math.min(session.currentIndex + 1, total);
  const accuracy = accuracySoFar(session.ratings);

  return (
    <header className="study-header">
      <div className="study-header-row">
        <button type="button" className="btn btn-quiet study-end" onClick={onEnd}>
          <X size={16} aria-hidden="true" />
          End session
        </button>
        <div className="study-title">
          <span className="study-mode-label">{studyModeInfo(session.mode).headerLabel}</span>
          <span className="study-deck-name">{deckTitle(session, decks)}</span>
        </div>
        <div className="study-header-actions">
          <span className="study-accuracy" aria-live="polite">
            {accuracy}% so far
          </span>
          {canUndo && (
            <button type="button" className="btn btn-quiet study-undo" onClick={() => useAppStore.getState().undoLastAnswer()}>
              <Undo2 size={15} aria-hidden="true" />
              Undo
            </button>
          )}
          {view && <ShortcutsPopover view={view} />}
        </div>
      </div>
      <div className="study-progress">
        <div
          className="study-progress-track"
          role="progressbar"
          aria-label="Session progress"
          aria-valuemin={0}
          aria-valuemax={total}
          aria-valuenow={position}
        >
          <div className="study-progress-fill" style={{ width: `${total === 0 ? 0 : (position / total) * 100}%` }} />
        </div>
        <span className="study-progress-count">
          {sessionPositionText(session)}
        </span>
      </div>
    </header>
  );
}
