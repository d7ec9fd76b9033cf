// The AppStore: the one container of application state, with named actions.
// Screens read it through `useAppStore` (or `useAppStore.getState()` outside
// React) and are told of every change through its subscriptions.
import { create } from "zustand";
import { subscribeWithSelector } from "zustand/middleware";
import { invoke } from "../platform/native";
import { defaultStats, freshAppData } from "../model/defaults";
import { readDocument } from "./load";
import { LOCAL_KEYS, readLocal, removeLocal, writeLocal } from "../platform/local-storage";
import type { AccountUser, AppData, Deck, ScreenId, Settings, StudySession, Toast } from "../model/types";

/** How long a toast stays on screen. */
export const TOAST_LIFETIME_MS = 3200;

/** What `setUser` accepts: an account service user or the store's own record. */
export interface UserLike {
  id: string;
  email?: string | null;
  user_metadata?: Record<string, unknown> | null;
}

export interface AppStoreState {
  screen: ScreenId;
  appData: AppData | null;
  isDataLoaded: boolean;
  currentDeckId: string | null;
  studySession: StudySession | null;
  currentUser: AccountUser | null;
  googleAuthPending: boolean;
  isPasswordReset: boolean;
  newDeckModalOpen: boolean;
  commandPaletteOpen: boolean;
  shortcutsModalOpen: boolean;
  profilePic: string | null;
  toasts: Toast[];
}

export interface AppStoreActions {
  /** Shows `screen`; going to the screen already shown does nothing. */
  navigateTo(screen: ScreenId): void;
  setCurrentDeckId(id: string | null): void;
  setStudySession(session: StudySession | null): void;
  /** Keeps the user's `id`, `email` and `user_metadata`, or clears the user. */
  setUser(user: UserLike | null): void;
  setGoogleAuthPending(pending: boolean): void;
  setIsPasswordReset(reset: boolean): void;
  setNewDeckModalOpen(open: boolean): void;
  setCommandPaletteOpen(open: boolean): void;
  setShortcutsModalOpen(open: boolean): void;
  /** Stores the picture under "kivora-profile-pic" (removes it when empty) and sets the field. */
  setProfilePic(picture: string | null): void;
  /** Loads and upgrades the data file once; concurrent calls share one load. Rejects when the file cannot be read or parsed. */
  loadData(): Promise<void>;
  /** Sends the whole document to the host without waiting, then publishes a shallow copy so views redraw. */
  saveData(): void;
  updateSettings(partial: Partial<Settings>): void;
  /** Empties the decks and the statistics, keeps the settings, and saves. */
  resetData(): void;
  /** Replaces the document in memory with a fresh one that keeps only the theme, without
   *  saving, and forgets the current deck: used once the data file itself was deleted, so
   *  that nothing of the old document is written back by a later save. */
  discardDocument(): void;
  /** Shows a message for 3.2 s, its first letter upper-cased. */
  showToast(message: string): void;
  /** A user signed in: keeps the user, ends a pending browser sign-in, welcomes them and shows home. */
  signedIn(user: UserLike, welcome: string): void;
}

export type AppStore = AppStoreState & AppStoreActions;

/** The first deck with this id, or undefined. */
export function findDeck(appData: AppData | null | undefined, id: string | null | undefined): Deck | undefined {
  if (!appData || id === null || id === undefined) return undefined;
  return appData.decks.find((deck) => deck.id === id);
}

function capitalise(message: string): string {
  return message.length === 0 ? message : message.charAt(0).toUpperCase() + message.slice(1);
}

function initialState(): AppStoreState {
  return {
    screen: "screen-splash",
    appData: null,
    isDataLoaded: false,
    currentDeckId: null,
    studySession: null,
    currentUser: null,
    googleAuthPending: false,
    isPasswordReset: false,
    newDeckModalOpen: false,
    commandPaletteOpen: false,
    shortcutsModalOpen: false,
    profilePic: readLocal(LOCAL_KEYS.profilePic) || null,
    toasts: [],
  };
}

/** Makes a new, independent store (the application uses the single `useAppStore`). */
export function createAppStore() {
  return create<AppStore>()(
    subscribeWithSelector((set, get) => {
      let loading: Promise<void> | null = null;

      const saveData = () => {
        const { appData } = get();
        if (!appData) return;
        try {
          void invoke("write_data", { data: JSON.stringify(appData) }).catch((error: unknown) => {
            console.warn("[store] save failed:", error);
          });
        } catch (error) {
          console.warn("[store] save failed:", error);
        }
        set({ appData: { ...appData } });
      };

      return {
        ...initialState(),

        navigateTo: (screen) => {
          if (get().screen !== screen) set({ screen });
        },
        setCurrentDeckId: (currentDeckId) => set({ currentDeckId }),
        setStudySession: (studySession) => set({ studySession }),
        setUser: (user) =>
          set({
            currentUser: user
              ? { id: user.id, email: user.email ?? undefined, user_metadata: user.user_metadata ?? {} }
              : null,
          }),
        setGoogleAuthPending: (googleAuthPending) => set({ googleAuthPending }),
        setIsPasswordReset: (isPasswordReset) => set({ isPasswordReset }),
        setNewDeckModalOpen: (newDeckModalOpen) => set({ newDeckModalOpen }),
        setCommandPaletteOpen: (commandPaletteOpen) => set({ commandPaletteOpen }),
        setShortcutsModalOpen: (shortcutsModalOpen) => set({ shortcutsModalOpen }),
        setProfilePic: (picture) => {
          if (picture) writeLocal(LOCAL_KEYS.profilePic, picture);
          else removeLocal(LOCAL_KEYS.profilePic);
          set({ profilePic: picture || null });
        },

        loadData: () => {
          if (get().isDataLoaded) return Promise.resolve();
          loading ??= readDocument()
            .then((appData) => set({ appData, isDataLoaded: true }))
            .finally(() => {
              loading = null;
            });
          return loading;
        },
        saveData,
        updateSettings: (partial) => {
          const { appData } = get();
          if (!appData) return;
          appData.settings = { ...appData.settings, ...partial };
          saveData();
        },
        resetData: () => {
          const { appData } = get();
          if (!appData) return;
          appData.decks = [];
          appData.stats = defaultStats();
          saveData();
        },
        discardDocument: () => {
          const fresh = freshAppData();
          const theme = get().appData?.settings.theme;
          if (theme) fresh.settings.theme = theme;
          set({ appData: fresh, currentDeckId: null });
        },
        showToast: (message) => {
          const id = Date.now();
          set({ toasts: [...get().toasts, { id, msg: capitalise(message) }] });
          setTimeout(() => set({ toasts: get().toasts.filter((toast) => toast.id !== id) }), TOAST_LIFETIME_MS);
        },
        signedIn: (user, welcome) => {
          const store = get();
          store.setUser(user);
          store.setGoogleAuthPending(false);
          store.showToast(welcome);
          store.navigateTo("screen-home");
        },
      };
    }),
  );
}

export type AppStoreHook = ReturnType<typeof createAppStore>;

/** The application's store. */
export const useAppStore: AppStoreHook = createAppStore();
