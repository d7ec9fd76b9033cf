// The deck screen ("screen-deck"): the current deck's header, its card list
// with search, filters and selection mode, and beside it the selected card's
// preview or the card editor. Dialogs of other features (editing and merging
// the deck, export, import) come in through `slots`; until a
// slot is filled its entry opens a placeholder.
import { useCallback, useEffect, useMemo, useState, type ComponentType } from "react";
import { AnimatePresence } from "motion/react";
import { ConfirmDialog } from "../../../kit/ConfirmDialog";
import { findDeck, useAppStore } from "../../../store/store";
import { todayKey } from "../../../model/dates";
import { editorValuesFromCard, emptyEditorValues, reviewAccuracyLabel, type CardEditorValues } from "../../../model/cards";
import {
  countOf,
  deckDueCount,
  deckTags,
  filterCards,
  isCardFilterActive,
  NO_CARD_FILTER,
  selectionAfterRemoval,
  selectionInList,
  toggleSelectAll,
  type CardFilter,
} from "../../../model/decks";
import type { Card, CardType, Deck } from "../../../model/types";
import { DeckCardEditor } from "../editor/DeckCardEditor";
import { addTagToCards, copyCard, duplicateDeck, relocateCards, removeCards, saveCard } from "./actions";
import { AddTagDialog } from "./AddTagDialog";
import { CardList } from "./CardList";
import { cardEyebrow, CardPreview } from "./CardPreview";
import { CardToolbar } from "./CardToolbar";
import { DeckHeader, type DeckMenuEntry } from "./DeckHeader";
import { DeckPicker } from "../dialogs/DeckPicker";
import { EmptyDeck } from "./EmptyDeck";
import { UnsavedChangesDialog } from "./UnsavedChangesDialog";
import { useEscape } from "./use-escape";
import { useStableCallback } from "./use-stable-callback";
import "./deck.css";

/** A dialog another feature provides for the deck shown. */
export type DeckDialogComponent = ComponentType<{ deck: Deck; onClose(): void }>;

export interface DeckScreenSlots {
  editDeck: DeckDialogComponent;
  mergeDeck: DeckDialogComponent;
  exportDeck: DeckDialogComponent;
  importIntoDeck: DeckDialogComponent;
}

type SlotName = keyof DeckScreenSlots;

const MENU_SLOTS: Record<Exclude<DeckMenuEntry, "duplicate">, SlotName> = {
  edit: "editDeck",
  merge: "mergeDeck",
  export: "exportDeck",
  import: "importIntoDeck",
};

interface EditorState {
  /** The card being edited, or null for a new card. */
  cardId: string | null;
  values: CardEditorValues;
  dirty: boolean;
  error: string | null;
}

type DialogState =
  | { kind: "delete-card"; cardId: string }
  | { kind: "move-card"; cardId: string }
  | { kind: "delete-selection" }
  | { kind: "move-selection" }
  | { kind: "tag-selection" }
  | { kind: "unsaved"; targetId: string }
  | { kind: "slot"; slot: SlotName };

export function DeckScreen({ slots }: { slots: DeckScreenSlots }) {
  const deck = useAppStore((s) => findDeck(s.appData, s.currentDeckId));
  if (!deck) return null;
  // A different deck starts with a fresh list, selection and editor.
  return <DeckView key={deck.id} deck={deck} slots={slots} />;
}

const NO_IDS: ReadonlySet<string> = new Set();

function DeckView({ deck, slots }: { deck: Deck; slots: DeckScreenSlots }) {
  const [filter, setFilter] = useState<CardFilter>(NO_CARD_FILTER);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [editor, setEditor] = useState<EditorState | null>(null);
  const [selectMode, setSelectMode] = useState(false);
  const [checked, setChecked] = useState<ReadonlySet<string>>(NO_IDS);
  const [dialog, setDialog] = useState<DialogState | null>(null);

  const today = todayKey();
  const cards = deck.cards;
  const visible = useMemo(() => filterCards(cards, filter, today), [cards, filter, today]);
  const dueCount = useMemo(() => deckDueCount(deck, today), [deck, today]);
  const accuracy = useMemo(() => reviewAccuracyLabel(cards), [cards]);
  // The checked cards still in the deck, in deck order.
  const checkedIds = useMemo(() => (checked.size ? cards.filter((card) => checked.has(card.id)).map((card) => card.id) : []), [cards, checked]);

  // The shown card: the last one chosen while it stays visible, else the first visible card.
  const currentId = selectionInList(visible, selectedId);
  useEffect(() => {
    if (currentId !== selectedId) setSelectedId(currentId);
  }, [currentId, selectedId]);
  const currentIndex = currentId === null ? -1 : visible.findIndex((card) => card.id === currentId);
  const currentCard = currentIndex >= 0 ? visible[currentIndex] : undefined;

  const leaveSelectMode = () => {
    setSelectMode(false);
    setChecked(NO_IDS);
  };
  useEscape(leaveSelectMode, selectMode && dialog === null);

  const closeDialog = () => setDialog(null);

  const openNewCard = useCallback(() => {
    setFilter(NO_CARD_FILTER);
    setEditor({ cardId: null, values: emptyEditorValues(), dirty: false, error: null });
  }, []);
  const openEditor = (card: Card) => {
    setSelectedId(card.id);
    setEditor({ cardId: card.id, values: editorValuesFromCard(card), dirty: false, error: null });
  };
  const patchEditor = (patch: Partial<CardEditorValues>) =>
    setEditor((now) => now && { ...now, values: { ...now.values, ...patch }, dirty: true });
  // The deck screen's editor keeps each type's values; a switch only changes what is shown and saved.
  const setEditorType = (type: CardType) =>
    setEditor((now) => (now && now.values.type !== type ? { ...now, values: { ...now.values, type }, dirty: true } : now));

  /** Saves the editor; true when the card was stored and the editor closed. */
  const saveEditor = (): boolean => {
    if (!editor) return false;
    const result = saveCard(deck.id, editor.cardId, editor.values);
    if (result.kind === "invalid") {
      setEditor({ ...editor, error: result.error });
      return false;
    }
    if (result.kind === "missing") return false;
    setEditor(null);
    if (editor.cardId === null) setSelectedId(result.cardId);
    return true;
  };

  const onRowClick = useStableCallback((card: Card) => {
    if (selectMode) {
      setChecked((now) => {
        const next = new Set(now);
        if (!next.delete(card.id)) next.add(card.id);
        return next;
      });
      return;
    }
    if (editor && editor.cardId !== card.id) {
      if (editor.dirty) {
        setDialog({ kind: "unsaved", targetId: card.id });
        return;
      }
      setEditor(null);
    }
    setSelectedId(card.id);
  });

  const onCardAction = useStableCallback((action: "move" | "duplicate" | "delete", card: Card) => {
    if (action === "duplicate") copyCard(deck.id, card.id);
    else setDialog({ kind: action === "move" ? "move-card" : "delete-card", cardId: card.id });
  });
  const onSelectionAction = useCallback((action: "tag" | "move" | "delete") => setDialog({ kind: `${action}-selection` }), []);
  const onToggleAll = useStableCallback(() => setChecked(toggleSelectAll(visible, checked)));
  const clearFilter = useCallback(() => setFilter(NO_CARD_FILTER), []);

  const onMenu = useStableCallback((entry: DeckMenuEntry) => {
    if (entry === "duplicate") duplicateDeck(deck.id);
    else setDialog({ kind: "slot", slot: MENU_SLOTS[entry] });
  });
  const onStudy = useCallback(() => useAppStore.getState().openStudyPicker(deck.id), [deck.id]);
  const onToggleSelect = useStableCallback(() => {
    if (selectMode) return leaveSelectMode();
    setSelectMode(true);
    setChecked(NO_IDS);
    setEditor(null);
  });
  const editCurrent = useStableCallback(() => {
    if (currentCard) openEditor(currentCard);
  });
  const deleteCurrent = useStableCallback(() => {
    if (currentCard) setDialog({ kind: "delete-card", cardId: currentCard.id });
  });

  const editedCard = editor?.cardId ? cards.find((card) => card.id === editor.cardId) : undefined;
  const editorEyebrow = !editor
    ? ""
    : editor.cardId === null
      ? "New Card"
      : editedCard
        ? cardEyebrow(Math.max(0, visible.indexOf(editedCard) >= 0 ? visible.indexOf(editedCard) : cards.indexOf(editedCard)), editedCard)
        : "Card";

  const side = editor ? (
    <DeckCardEditor
      eyebrow={editorEyebrow}
      values={editor.values}
      error={editor.error}
      onPatch={patchEditor}
      onType={setEditorType}
      onSave={saveEditor}
      onCancel={() => setEditor(null)}
    />
  ) : currentCard ? (
    <CardPreview
      card={currentCard}
      index={currentIndex}
      onEdit={editCurrent}
      onDelete={deleteCurrent}
    />
  ) : cards.length > 0 ? (
    <section className="deck-panel deck-side-empty">No card selected</section>
  ) : null;

  const empty = cards.length === 0;

  return (
    <div className="page deck-page">
      <DeckHeader
        deck={deck}
        dueCount={dueCount}
        accuracy={accuracy}
        selectMode={selectMode}
        selectedCount={checkedIds.length}
        onToggleSelect={onToggleSelect}
        onNewCard={openNewCard}
        onMenu={onMenu}
        onStudy={onStudy}
      />

      {empty && !editor ? (
        <EmptyDeck onAddCard={openNewCard} onImport={() => useAppStore.getState().navigateTo("screen-import")} />
      ) : (
        <>
          {!empty && <CardToolbar filter={filter} visibleCount={visible.length} totalCount={cards.length} onChange={setFilter} />}
          <div className="deck-body" data-side={side ? "shown" : "none"}>
            {empty ? (
              <EmptyDeck onAddCard={openNewCard} onImport={() => useAppStore.getState().navigateTo("screen-import")} />
            ) : (
              <CardList
                cards={visible}
                totalCount={cards.length}
                filtered={isCardFilterActive(filter)}
                today={today}
                currentId={currentId}
                selectMode={selectMode}
                selectedIds={checked}
                onRowClick={onRowClick}
                onToggleAll={onToggleAll}
                onClearSearch={clearFilter}
                onCardAction={onCardAction}
                onSelectionAction={onSelectionAction}
              />
            )}
            {side && <div className="deck-side">{side}</div>}
          </div>
        </>
      )}

      <AnimatePresence>
        {dialog && (
          <DeckDialogs
            key={dialog.kind}
            dialog={dialog}
            deck={deck}
            slots={slots}
            checkedIds={checkedIds}
            onClose={closeDialog}
            onDeleteCard={(cardId) => {
              removeCards(deck.id, [cardId], true);
              setSelectedId(null);
              setEditor(null);
            }}
            onMoveCard={(cardId, targetId) => {
              const next = selectionAfterRemoval(visible, cardId);
              relocateCards(deck.id, [cardId], targetId, true);
              setSelectedId(next);
              if (editor?.cardId === cardId) setEditor(null);
            }}
            onDeleteSelection={() => {
              removeCards(deck.id, checkedIds, false);
              leaveSelectMode();
            }}
            onMoveSelection={(targetId) => {
              relocateCards(deck.id, checkedIds, targetId, false);
              leaveSelectMode();
            }}
            onTagSelection={(tag) => addTagToCards(deck.id, checkedIds, tag)}
            onDiscard={(targetId) => {
              setEditor(null);
              setSelectedId(targetId);
            }}
            onSaveAndSwitch={(targetId) => {
              if (saveEditor()) setSelectedId(targetId);
            }}
          />
        )}
      </AnimatePresence>
    </div>
  );
}

interface DeckDialogsProps {
  dialog: DialogState;
  deck: Deck;
  slots: DeckScreenSlots;
  checkedIds: readonly string[];
  onClose(): void;
  onDeleteCard(cardId: string): void;
  onMoveCard(cardId: string, targetId: string): void;
  onDeleteSelection(): void;
  onMoveSelection(targetId: string): void;
  onTagSelection(tag: string): void;
  onDiscard(targetId: string): void;
  onSaveAndSwitch(targetId: string): void;
}

/** The one dialog open over the deck screen. Each closes itself before its action runs. */
function DeckDialogs({ dialog, deck, slots, checkedIds, onClose, ...on }: DeckDialogsProps) {
  const then = (action: () => void) => () => {
    onClose();
    action();
  };
  switch (dialog.kind) {
    case "delete-card":
      return (
        <ConfirmDialog
          title="Delete card?"
          message="This card will be permanently deleted."
          confirmLabel="Delete"
          onCancel={onClose}
          onConfirm={then(() => on.onDeleteCard(dialog.cardId))}
        />
      );
    case "delete-selection":
      return (
        <ConfirmDialog
          title={`Delete ${countOf(checkedIds.length, "card")}?`}
          message="This cannot be undone."
          confirmLabel={`Delete ${checkedIds.length}`}
          onCancel={onClose}
          onConfirm={then(on.onDeleteSelection)}
        />
      );
    case "move-card":
    case "move-selection":
      return (
        <DeckPicker
          currentDeckId={deck.id}
          onClose={onClose}
          onPick={(target) => {
            onClose();
            if (dialog.kind === "move-card") on.onMoveCard(dialog.cardId, target.id);
            else on.onMoveSelection(target.id);
          }}
        />
      );
    case "tag-selection":
      return <AddTagDialog existingTags={deckTags(deck)} onClose={onClose} onAdd={(tag) => then(() => on.onTagSelection(tag))()} />;
    case "unsaved":
      return (
        <UnsavedChangesDialog
          onCancel={onClose}
          onDiscard={then(() => on.onDiscard(dialog.targetId))}
          onSave={then(() => on.onSaveAndSwitch(dialog.targetId))}
        />
      );
    case "slot": {
      const Slot = slots[dialog.slot];
      return <Slot deck={deck} onClose={onClose} />;
    }
  }
}
