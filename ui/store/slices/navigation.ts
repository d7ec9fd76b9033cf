// Where the user is: the screen shown, the deck it shows and the study session.
import type { ScreenId, StudySession } from "../../model/types";
import type { SliceCreator } from "./types";

export interface NavigationState {
  screen: ScreenId;
  /** The screen shown before `screen`; null until the first change. */
  previousScreen: ScreenId | null;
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
  previousScreen: null,
  currentDeckId: null,
  studySession: null,
  navigateTo: (screen) => {
    const shown = get().screen;
    if (shown !== screen) set({ screen, previousScreen: shown });
  },
  setCurrentDeckId: (currentDeckId) => set({ currentDeckId }),
  setStudySession: (studySession) => set({ studySession }),
});
