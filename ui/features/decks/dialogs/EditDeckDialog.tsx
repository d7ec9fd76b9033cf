// Editing a stored deck. From the decks screen the fields start from the deck
// as stored, an older deck's emoji included. The deck screen's own dialog
// ("deck" variant) starts an emoji deck at the default icon, allows a save only
// once something differs from the stored deck, and offers "Delete deck".
import { deckFormChanged, deckFormValues, deckScreenFormValues } from "../../../model/decks";
import { findDeck, useAppStore } from "../../../store/store";
import { DeckFormDialog } from "./DeckFormDialog";
import { updateDeck } from "./deck-operations";

export interface EditDeckDialogProps {
  deckId: string;
  onClose(): void;
  variant?: "decks" | "deck";
  /** The deck screen's "Delete deck" link; the caller closes this dialog and asks for confirmation. */
  onDelete?(): void;
}

export function EditDeckDialog({ deckId, onClose, variant = "decks", onDelete }: EditDeckDialogProps) {
  const deck = useAppStore((s) => findDeck(s.appData, deckId));
  if (!deck) return null;
  const onDeckScreen = variant === "deck";
  return (
    <DeckFormDialog
      mode="edit"
      initial={onDeckScreen ? deckScreenFormValues(deck) : deckFormValues(deck)}
      canSubmit={onDeckScreen ? (values) => deckFormChanged(deck, values) : undefined}
      onDelete={onDeckScreen ? onDelete : undefined}
      onSubmit={(values) => {
        if (updateDeck(deck.id, values)) onClose();
      }}
      onClose={onClose}
    />
  );
}
