// Merging another deck into this one: the picker chooses the source, then
// "Merge decks?" shows what the target will hold. A deck named by the study
// session record is refused at the choice and again at the merge.
import "./deck-dialogs.css";
import { useState } from "react";
import { AnimatePresence } from "motion/react";
import { ConfirmDialog } from "../../../kit/ConfirmDialog";
import { findDeck, useAppStore } from "../../../store/store";
import { DeckPicker } from "./DeckPicker";
import { mergeDecks, mergeRefused } from "./deck-operations";

export interface MergeDeckFlowProps {
  /** The deck whose menu started the merge; it keeps its id and receives the cards. */
  targetId: string;
  onClose(): void;
}

export function MergeDeckFlow({ targetId, onClose }: MergeDeckFlowProps) {
  const [sourceId, setSourceId] = useState<string | null>(null);
  const target = useAppStore((s) => findDeck(s.appData, targetId));
  const source = useAppStore((s) => findDeck(s.appData, sourceId));
  if (!target) return null;

  return (
    <AnimatePresence mode="wait">
      {source ? (
        <MergeConfirmation
          key="confirm"
          targetName={target.name}
          targetCards={target.cards.length}
          sourceName={source.name}
          sourceCards={source.cards.length}
          onConfirm={() => {
            onClose();
            mergeDecks(target.id, source.id);
          }}
          onCancel={onClose}
        />
      ) : (
        <DeckPicker
          key="picker"
          currentDeckId={target.id}
          title="Merge with deck"
          subtitle={`Choose a deck to merge into "${target.name}"`}
          onPick={(deck) => {
            if (deck.id === target.id) return;
            if (mergeRefused(target.id, deck.id)) onClose();
            else setSourceId(deck.id);
          }}
          onClose={onClose}
        />
      )}
    </AnimatePresence>
  );
}

interface MergeConfirmationProps {
  targetName: string;
  targetCards: number;
  sourceName: string;
  sourceCards: number;
  onConfirm(): void;
  onCancel(): void;
}

function MergeConfirmation({ targetName, targetCards, sourceName, sourceCards, onConfirm, onCancel }: MergeConfirmationProps) {
  return (
    <ConfirmDialog
      title="Merge decks?"
      message={
        <>
          All cards from <strong>{sourceName}</strong> will be moved into <strong>{targetName}</strong>. <strong>{sourceName}</strong> will be
          deleted. This cannot be undone.
        </>
      }
      confirmLabel="Merge decks"
      danger={false}
      onConfirm={onConfirm}
      onCancel={onCancel}
    >
      <dl className="merge-summary">
        <div className="merge-summary-row">
          <dt>{targetName}</dt>
          <dd>{targetCards} cards</dd>
        </div>
        <div className="merge-summary-row">
          <dt>{sourceName}</dt>
          <dd>{sourceCards} cards</dd>
        </div>
        <div className="merge-summary-row merge-summary-result">
          <dt>Result</dt>
          <dd>{targetCards + sourceCards} cards</dd>
        </div>
      </dl>
    </ConfirmDialog>
  );
}
