// Where the user is: the screen shown, the deck it shows and the study session.
import type { ScreenId, StudySession } from "../../model/types";
import type { SliceCreator } from "./types";

export interface NavigationState {
  screen: ScreenId;
  currentDeckId: string | null;
  studySession: StudySession | null;
}

export interface NavigationActions {
  /** Shows `screen`; going to the screen already shown does nothing. */
  navigateTo(screen: ScreenId): void;
  setCurrentDeckId(id: string | null): void;
  setStudySession(session: StudySession | null): void;
}

export type NavigationSlice = NavigationState & NavigationActions;

export const createNavigationSlice: SliceCreator<NavigationSlice> = (set, get) => ({
  screen: "screen-splash",
  currentDeckId: null,
  studySession: null,
  navigateTo: (screen) => {
    if (get().screen !== screen) set({ screen });
  },
  setCurrentDeckId: (currentDeckId) => set({ currentDeckId }),
  setStudySession: (studySession) => set({ studySession }),
});
