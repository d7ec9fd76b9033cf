// The create dialog, open while the store's `newDeckModalOpen` is set: from the
// decks screen, its empty state and the command palette alike.
import { useAppStore } from "../../../store/store";
import { DeckFormDialog, EMPTY_DECK_FORM } from "./DeckFormDialog";
import { createDeck } from "./deck-operations";

export function CreateDeckDialog() {
  const close = () => useAppStore.getState().setNewDeckModalOpen(false);
  return (
    <DeckFormDialog
      mode="create"
      initial={EMPTY_DECK_FORM}
      onSubmit={(values) => {
        if (createDeck(values)) close();
      }}
      onClose={close}
    />
  );
}
