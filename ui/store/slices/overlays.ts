// What floats above the screens: the root dialogs and the toasts.
import type { Toast } from "../../model/types";
import type { SliceCreator } from "./types";

/** How long a toast stays on screen. */
export const TOAST_LIFETIME_MS = 3200;

export interface OverlaysState {
  newDeckModalOpen: boolean;
  commandPaletteOpen: boolean;
  shortcutsModalOpen: boolean;
  /** The study-mode picker, open for one deck (its id) or for all decks (null). */
  studyPicker: { deckId: string | null } | null;
  toasts: Toast[];
}

export interface OverlaysActions {
  setNewDeckModalOpen(open: boolean): void;
  setCommandPaletteOpen(open: boolean): void;
  setShortcutsModalOpen(open: boolean): void;
  /** Opens the study-mode picker for a deck, made the current deck first, or for all decks (null). */
  openStudyPicker(deckId: string | null): void;
  closeStudyPicker(): void;
  /** Shows a message for 3.2 s, its first letter upper-cased. */
  showToast(message: string): void;
}

export type OverlaysSlice = OverlaysState & OverlaysActions;

function capitalise(message: string): string {
  return message.length === 0 ? message : message.charAt(0).toUpperCase() + message.slice(1);
}

export const createOverlaysSlice: SliceCreator<OverlaysSlice> = (set, get) => {
  // A counter rather than the clock: two toasts shown in the same millisecond
  // would otherwise share an id, and the first to expire would take both.
  let lastToastId = 0;
  return {
    newDeckModalOpen: false,
    commandPaletteOpen: false,
    shortcutsModalOpen: false,
    studyPicker: null,
    toasts: [],
    setNewDeckModalOpen: (newDeckModalOpen) => set({ newDeckModalOpen }),
    setCommandPaletteOpen: (commandPaletteOpen) => set({ commandPaletteOpen }),
    setShortcutsModalOpen: (shortcutsModalOpen) => set({ shortcutsModalOpen }),
    openStudyPicker: (deckId) => {
      if (deckId !== null) get().setCurrentDeckId(deckId);
      set({ studyPicker: { deckId } });
    },
    closeStudyPicker: () => set({ studyPicker: null }),
    showToast: (message) => {
      const id = ++lastToastId;
      set((state) => ({ toasts: [...state.toasts, { id, msg: capitalise(message) }] }));
      setTimeout(() => set((state) => ({ toasts: state.toasts.filter((toast) => toast.id !== id) })), TOAST_LIFETIME_MS);
    },
  };
};
