// Decks: the decks screen, the deck dialogs and the deck picker, and the
// operations they run on the document.
import { Layers } from "lucide-react";
import type { Destination } from "../../kit/destinations";
import { DeckScreen } from "./deck";
import { deckScreenSlots } from "./deck-slots";
import { DecksScreen } from "./list/DecksScreen";

export const decksDestination: Destination = {
  screen: "screen-decks",
  component: DecksScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Decks", icon: Layers, currentOn: ["screen-deck"] },
  palette: { label: "Go to Decks", icon: Layers },
  navigationKey: { key: "d", action: "All decks" },
};

const DeckScreenWithDialogs = () => <DeckScreen slots={deckScreenSlots} />;

/** The deck screen; the app puts its back link above it. */
export const deckDestination: Destination = {
  screen: "screen-deck",
  component: DeckScreenWithDialogs,
  needsUser: true,
  withRail: true,
  slidesIn: true,
};

export { DecksScreen, DeckScreen };
export { EditCardDialog } from "./editor";
export { CardFace, CardText, type CardFaceProps, type CardTextProps } from "./faces";
export { CreateDeckDialog } from "./dialogs/CreateDeckDialog";
export { EditDeckDialog, type EditDeckDialogProps } from "./dialogs/EditDeckDialog";
export { DeleteDeckDialog } from "./dialogs/DeleteDeckDialog";
export { DeckPicker, type DeckPickerProps } from "./dialogs/DeckPicker";
export { MergeDeckFlow, type MergeDeckFlowProps } from "./dialogs/MergeDeckFlow";
export { createDeck, deleteDeck, duplicateDeck, mergeDecks, mergeRefused, openDeck, updateDeck } from "./dialogs/deck-operations";
