// Decks: the decks screen, the deck dialogs and the deck picker, and the
// operations they run on the document.
import { Layers } from "lucide-react";
import type { ComponentType } from "react";
import type { Destination } from "../../kit/destinations";
import { DeckScreen, type DeckDialogComponent } from "./deck";
import { deckScreenSlots } from "./deck-slots";
import { DecksScreen } from "./list/DecksScreen";

/** The dialogs of other features that the two deck screens open. */
export interface DecksSlots {
  /** The deck screen's "Export". */
  exportDeck: DeckDialogComponent;
  /** The decks screen's "Export all". */
  exportAll: ComponentType<{ onClose(): void }>;
}

/** The decks screen and the deck screen, with the dialogs the app hands them. */
export function decksDestinations(slots: DecksSlots): { decks: Destination; deck: Destination } {
  const deckSlots = { ...deckScreenSlots, exportDeck: slots.exportDeck };
  return {
    decks: {
      screen: "screen-decks",
      component: () => <DecksScreen exportAll={slots.exportAll} />,
      needsUser: true,
      withRail: true,
      rail: { label: "Decks", icon: Layers, currentOn: ["screen-deck"] },
      palette: { label: "Go to Decks", icon: Layers },
      navigationKey: { key: "d", action: "All decks" },
    },
    /** The app puts the deck screen's back link above it. */
    deck: {
      screen: "screen-deck",
      component: () => <DeckScreen slots={deckSlots} />,
      needsUser: true,
      withRail: true,
      slidesIn: true,
    },
  };
}

export { DecksScreen, DeckScreen };
export { EditCardDialog } from "./editor";
export { CardFace, CardText, type CardFaceProps, type CardTextProps } from "./faces";
export { CreateDeckDialog } from "./dialogs/CreateDeckDialog";
export { EditDeckDialog, type EditDeckDialogProps } from "./dialogs/EditDeckDialog";
export { DeleteDeckDialog } from "./dialogs/DeleteDeckDialog";
export { DeckPicker, type DeckPickerProps } from "./dialogs/DeckPicker";
export { MergeDeckFlow, type MergeDeckFlowProps } from "./dialogs/MergeDeckFlow";
export { createDeck, deleteDeck, duplicateDeck, mergeDecks, mergeRefused, openDeck, updateDeck } from "./dialogs/deck-operations";
