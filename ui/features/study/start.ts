// Every way into a study session: the mode picker, the dashboard's "Start review"
// and resume notice, the palette's "Study" entry, and the results screen's next
// steps. Each builds the session with the model and hands it to the store.
import { LOCAL_KEYS, readLocal } from "../../platform/local-storage";
import {
  anotherRound,
  paletteStudy,
  startFromPicker as pickerStart,
  startReviewSession,
  type PickerStart,
  type StartResult,
} from "../../model/study/picker";
import { parseResumeRecord } from "../../model/study/resume";
import { restudySession } from "../../model/study/weak";
import type { StudySession } from "../../model/types";
import { useAppStore } from "../../store/store";
import { removeStudyRecords } from "../../store/slices/study";

const store = () => useAppStore.getState();

/** Starts the session, or shows why there is none. */
function begin(outcome: StartResult): boolean {
  if ("message" in outcome) {
    store().showToast(outcome.message);
    return false;
  }
  store().startStudySession(outcome.session);
  return true;
}

/** Starts the session the picker describes; false (with its message) when it cannot start. */
export function startFromPicker(choice: Omit<PickerStart, "data" | "now">): boolean {
  const data = store().appData;
  if (!data) return false;
  return begin(pickerStart({ ...choice, data, now: new Date() }));
}

/** The dashboard's "Start review": today's queue over all decks in the default mode. */
export function startReview(): void {
  const data = store().appData;
  if (!data) return;
  begin(startReviewSession(data, new Date()));
}

/** The dashboard's "Session options": the picker for all decks. */
export function openSessionOptions(): void {
  store().openStudyPicker(null);
}

/** The palette's "Study <deck>". */
export function studyDeck(deckId: string): void {
  const data = store().appData;
  if (!data) return;
  begin(paletteStudy(data, deckId, new Date()));
}

/** The unfinished session the dashboard may offer; an unusable record is removed. */
export function resumableSession(): StudySession | null {
  const text = readLocal(LOCAL_KEYS.sessionResume);
  if (text === null) return null;
  const record = parseResumeRecord(text, store().appData?.decks ?? []);
  if (!record) removeStudyRecords();
  return record;
}

export function resumeSession(record: StudySession): void {
  store().resumeStudySession(record);
}

export function dismissResume(): void {
  removeStudyRecords();
}

/** The results screen's "Re-study weak cards": those cards again, in order, unshuffled. */
export function restudyWeakCards(): void {
  const finished = store().studySession;
  if (finished) store().startStudySession(restudySession(finished, Date.now()));
}

/** The results screen's "Another round": the same deck or decks with study ahead. */
export function startAnotherRound(): void {
  const { appData, studySession } = store();
  if (!appData || !studySession) return;
  const outcome = anotherRound(appData, studySession, new Date());
  if ("session" in outcome) store().startStudySession(outcome.session);
  else store().navigateTo(outcome.leave);
}
