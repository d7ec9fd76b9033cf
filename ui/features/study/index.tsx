// Studying: the mode picker, the study screen with its card views, the results
// screen, and the ways into a session that other screens offer.
import { AnimatePresence } from "motion/react";
import type { Destination } from "../../kit/destinations";
import { useAppStore } from "../../store/store";
import { StudyModePicker } from "./picker/StudyModePicker";
import { ResultsScreen } from "./results/ResultsScreen";
import { StudyScreen } from "./session/StudyScreen";

export const studyDestination: Destination = {
  screen: "screen-study",
  component: StudyScreen,
  needsUser: true,
  withRail: false,
  scrolls: false,
  holdsKeys: true,
  shortcuts: [
    {
      title: "Study session",
      rows: [
        { keys: ["Space", "Enter"], action: "Flip card" },
        { keys: ["1"], action: "Again" },
        { keys: ["2"], action: "Hard" },
        { keys: ["3"], action: "Good" },
        { keys: ["4"], action: "Easy" },
        { keys: ["E"], action: "Edit card" },
        { keys: ["F"], action: "Flag card" },
        { keys: ["U"], action: "Undo rating" },
        { keys: ["Esc"], action: "End session" },
      ],
    },
    {
      title: "Study session · by question type",
      rows: [
        { keys: ["A", "B", "C", "D"], action: "Select option (multiple choice)" },
        { keys: ["A", "B"], action: "True / False (true-or-false cards)" },
        { keys: ["←", "→"], action: "Rate Again / Easy (Speed round)" },
      ],
    },
  ],
};

export const completeDestination: Destination = {
  screen: "screen-complete",
  component: ResultsScreen,
  needsUser: true,
  withRail: false,
};

/** The mode picker wherever it was opened from; the app places it among its root dialogs. */
export function StudyPickerHost() {
  const picker = useAppStore((s) => s.studyPicker);
  return (
    <AnimatePresence>
      {picker && <StudyModePicker key="study-picker" deckId={picker.deckId} onClose={() => useAppStore.getState().closeStudyPicker()} />}
    </AnimatePresence>
  );
}

export { dismissResume, openSessionOptions, resumableSession, resumeSession, startReview, studyDeck } from "./start";
export { ResumeNotice, ReviewLauncher } from "./launch";
