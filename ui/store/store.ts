// The AppStore: the one container of application state, with named actions.
// Screens read it through `useAppStore` (or `useAppStore.getState()` outside
// React) and are told of every change through its subscriptions. It is made
// of five slices: the document, the account, navigation, overlays and study.
import { create } from "zustand";
import { subscribeWithSelector } from "zustand/middleware";
import { createPersistence, type PersistenceOptions } from "./persistence";
import { createAccountSlice, type AccountActions, type AccountState } from "./slices/account";
import { createDocumentSlice, type DocumentActions, type DocumentState } from "./slices/document";
import { createNavigationSlice, type NavigationActions, type NavigationState } from "./slices/navigation";
import { createOverlaysSlice, type OverlaysActions, type OverlaysState } from "./slices/overlays";
import { createStudySlice, type StudyActions, type StudyState } from "./slices/study";
import type { AppData, Deck } from "../model/types";

export { TOAST_LIFETIME_MS } from "./slices/overlays";
export type { UserLike } from "./slices/account";

export type AppStoreState = DocumentState & AccountState & NavigationState & OverlaysState & StudyState;
export type AppStoreActions = DocumentActions & AccountActions & NavigationActions & OverlaysActions & StudyActions;
export type AppStore = AppStoreState & AppStoreActions;

/** The first deck with this id, or undefined. */
export function findDeck(appData: AppData | null | undefined, id: string | null | undefined): Deck | undefined {
  if (!appData || id === null || id === undefined) return undefined;
  return appData.decks.find((deck) => deck.id === id);
}

/** Makes a new, independent store (the application uses the single `useAppStore`). */
export function createAppStore(options: PersistenceOptions = {}) {
  const persistence = createPersistence(options);
  return create<AppStore>()(
    subscribeWithSelector((...store) => ({
      ...createDocumentSlice(persistence)(...store),
      ...createAccountSlice(...store),
      ...createNavigationSlice(...store),
      ...createOverlaysSlice(...store),
      ...createStudySlice(...store),
    })),
  );
}

export type AppStoreHook = ReturnType<typeof createAppStore>;

/** The application's store. */
export const useAppStore: AppStoreHook = createAppStore();
