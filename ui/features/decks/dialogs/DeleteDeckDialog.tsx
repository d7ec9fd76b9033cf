// "Delete deck?": the deck goes with all its cards once confirmed.
import { ConfirmDialog } from "../../../kit/ConfirmDialog";
import { countOf } from "../../../model/decks";
import { findDeck, useAppStore } from "../../../store/store";
import { deleteDeck } from "./deck-operations";

export function DeleteDeckDialog({ deckId, onClose }: { deckId: string; onClose(): void }) {
  const deck = useAppStore((s) => findDeck(s.appData, deckId));
  if (!deck) return null;
  return (
    <ConfirmDialog
      title="Delete deck?"
      message={
        <>
          This will permanently delete <strong>{deck.name}</strong> and all <strong>{countOf(deck.cards.length, "card")}</strong> inside it.
          This cannot be undone.
        </>
      }
      confirmLabel="Delete"
      onConfirm={() => {
        onClose();
        deleteDeck(deck.id);
      }}
      onCancel={onClose}
    />
  );
}
