// Decks: the decks screen, the deck dialogs and the deck picker, and the
// operations they run on the document.
export { DecksScreen } from "./list/DecksScreen";
export { CreateDeckDialog } from "./dialogs/CreateDeckDialog";
export { EditDeckDialog, type EditDeckDialogProps } from "./dialogs/EditDeckDialog";
export { DeleteDeckDialog } from "./dialogs/DeleteDeckDialog";
export { DeckPicker, type DeckPickerProps } from "./dialogs/DeckPicker";
export { MergeDeckFlow, type MergeDeckFlowProps } from "./dialogs/MergeDeckFlow";
export { OverlayPortal } from "./dialogs/OverlayPortal";
export { createDeck, deleteDeck, duplicateDeck, mergeDecks, mergeRefused, openDeck, updateDeck } from "./dialogs/deck-operations";
