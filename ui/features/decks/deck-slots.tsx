// The deck screen's own deck dialogs: "Edit deck" (with its "Delete deck" link),
// "Merge deck" and "Import", from the decks feature's dialogs.
import { useState } from "react";
import type { DeckDialogComponent, DeckScreenSlots } from "./deck";
import { DeleteDeckDialog } from "./dialogs/DeleteDeckDialog";
import { EditDeckDialog } from "./dialogs/EditDeckDialog";
import { ImportIntoDeckDialog } from "./dialogs/ImportIntoDeckDialog";
import { MergeDeckFlow } from "./dialogs/MergeDeckFlow";

const EditDeck: DeckDialogComponent = ({ deck, onClose }) => {
  const [deleting, setDeleting] = useState(false);
  return deleting ? (
    <DeleteDeckDialog deckId={deck.id} onClose={onClose} />
  ) : (
    <EditDeckDialog deckId={deck.id} variant="deck" onClose={onClose} onDelete={() => setDeleting(true)} />
  );
};

const MergeDeck: DeckDialogComponent = ({ deck, onClose }) => <MergeDeckFlow targetId={deck.id} onClose={onClose} />;

export const deckScreenSlots: Omit<DeckScreenSlots, "exportDeck"> = { editDeck: EditDeck, mergeDeck: MergeDeck, importIntoDeck: ImportIntoDeckDialog };
