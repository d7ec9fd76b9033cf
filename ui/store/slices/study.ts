// The study session in progress: starting and resuming it, each answer and its
// undo, flag, edit and move of the card on screen, and leaving. The session
// record lives in `studySession` (navigation slice); this slice keeps the undo
// snapshot of the last answer and the two local storage records that let a
// broken-off session resume.
import { LOCAL_KEYS, removeLocal, writeLocal } from "../../platform/local-storage";
import {
  answerSession,
  currentCard,
  editInSession,
  flagInSession,
  leaveTarget,
  moveInSession,
  undoAnswer,
  type UndoSnapshot,
} from "../../model/study/session";
import { resumedSession, timerRecord } from "../../model/study/resume";
import type { Card, StudySession } from "../../model/types";
import type { SliceCreator } from "./types";

export interface StudyState {
  /** The last answer of the session on screen, until it is undone or the session changes. */
  studyUndo: UndoSnapshot | null;
}

export interface StudyActions {
  /** Starts a new session: forgets an old speed timer, makes a one-deck session's deck
   *  current and shows the study screen. */
  startStudySession(session: StudySession): void;
  /** Continues a stored session without counting the time away. */
  resumeStudySession(record: StudySession): void;
  /** Grades the card on screen; the last answer finishes the session and shows the results. */
  answerCard(quality: number): void;
  undoLastAnswer(): void;
  /** Toggles the flag of the card on screen on the stored card and every session entry. */
  toggleStudyFlag(): void;
  /** Lays edited fields over the stored card and every session entry with its id. */
  editStudyCard(cardId: string, fields: Partial<Card>): void;
  /** Moves the card to another deck; the session's list stays as it is. */
  moveStudyCard(cardId: string, targetDeckId: string): void;
  /** Ends the session without credit and goes back to the deck or the decks. */
  leaveStudySession(): void;
  /** Forgets the session in memory and both local storage records. */
  forgetStudySession(): void;
}

export type StudySlice = StudyState & StudyActions;

/** Removes the resume and speed timer records. */
export function removeStudyRecords(): void {
  removeLocal(LOCAL_KEYS.sessionResume);
  removeLocal(LOCAL_KEYS.sessionTimer);
}

function writeRecord(key: string, text: string): void {
  if (writeLocal(key, text)) return;
  console.warn("[rateCard] localStorage.setItem failed (storage full?):", key);
  // A record that could not be replaced would resume an older state.
  removeLocal(key);
}

export const createStudySlice: SliceCreator<StudySlice> = (set, get) => {
  const enter = (session: StudySession) => {
    if (session.deckId !== "mixed") get().setCurrentDeckId(session.deckId);
    set({ studySession: session, studyUndo: null });
    get().navigateTo("screen-study");
  };

  return {
    studyUndo: null,

    startStudySession: (session) => {
      removeLocal(LOCAL_KEYS.sessionTimer);
      enter(session);
    },
    resumeStudySession: (record) => enter(resumedSession(record, Date.now())),

    answerCard: (quality) => {
      const { appData, studySession } = get();
      if (!appData || !studySession || !currentCard(studySession)) return;
      const outcome = answerSession(appData, studySession, quality, new Date());
      if (outcome.creditError) console.warn("[study] crediting the session failed:", outcome.creditError);
      if (outcome.finished) {
        removeStudyRecords();
        set({ studySession: outcome.session, studyUndo: null });
        get().navigateTo("screen-complete");
        get().updateDocument(() => outcome.data);
        return;
      }
      writeRecord(LOCAL_KEYS.sessionResume, JSON.stringify(outcome.session));
      if (outcome.session.mode === "speed") {
        writeRecord(LOCAL_KEYS.sessionTimer, timerRecord(appData.settings.speedRoundSpeed, Date.now()));
      }
      set({ studySession: outcome.session, studyUndo: outcome.undo });
      get().updateDocument(() => outcome.data);
    },

    undoLastAnswer: () => {
      const { appData, studySession, studyUndo } = get();
      if (!appData || !studySession || !studyUndo) return;
      const outcome = undoAnswer(appData, studySession, studyUndo);
      writeRecord(LOCAL_KEYS.sessionResume, JSON.stringify(outcome.session));
      set({ studySession: outcome.session, studyUndo: null });
      get().updateDocument(() => outcome.data);
    },

    toggleStudyFlag: () => {
      const { appData, studySession } = get();
      if (!appData || !studySession) return;
      const outcome = flagInSession(appData, studySession);
      if (!outcome) return;
      set({ studySession: outcome.session });
      get().updateDocument(() => outcome.data);
      get().showToast(outcome.flagged ? "Card flagged" : "Flag removed");
    },

    editStudyCard: (cardId, fields) => {
      const { appData, studySession } = get();
      if (!appData || !studySession) return;
      const outcome = editInSession(appData, studySession, cardId, fields);
      set({ studySession: outcome.session });
      get().updateDocument(() => outcome.data);
      get().showToast("Card updated");
    },

    moveStudyCard: (cardId, targetDeckId) => {
      const { appData, studySession } = get();
      if (!appData || !studySession) return;
      const outcome = moveInSession(appData, studySession, cardId, targetDeckId);
      if (!outcome) return;
      get().updateDocument(() => outcome.data);
      get().showToast(`Card moved to "${outcome.movedTo.name}"`);
    },

    leaveStudySession: () => {
      const session = get().studySession;
      removeStudyRecords();
      set({ studyUndo: null });
      get().navigateTo(session ? leaveTarget(session) : "screen-decks");
    },

    forgetStudySession: () => {
      removeStudyRecords();
      set({ studySession: null, studyUndo: null });
    },
  };
};
