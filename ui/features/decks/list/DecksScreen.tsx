// The decks screen ("screen-decks"): every deck as a row or a tile, with the
// filter, the sorts and the layout, and the dialogs its menus open.
import { useMemo, useState, type ComponentType } from "react";
import { AnimatePresence, LayoutGroup, motion } from "motion/react";
import { Download, Plus } from "lucide-react";
import { useReduceMotion } from "../../../kit/appearance";
import { INSTANT } from "../../../kit/motion";
import { todayKey } from "../../../model/dates";
import { decksSummaryParts, decksTotals, visibleDecks, type DeckSort } from "../../../model/decks";
import type { Deck, DecksView } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { DeleteDeckDialog } from "../dialogs/DeleteDeckDialog";
import { EditDeckDialog } from "../dialogs/EditDeckDialog";
import { MergeDeckFlow } from "../dialogs/MergeDeckFlow";
import { OverlayPortal } from "../../../kit/OverlayPortal";
import { duplicateDeck, mergeRefused, openDeck } from "../dialogs/deck-operations";
import { DeckItem } from "./DeckItem";
import { NoDecks, NoMatchingDecks } from "./DecksEmpty";
import { DecksToolbar } from "./DecksToolbar";
import type { DeckMenuAction } from "./DeckOptionsMenu";
import "./decks-screen.css";

type OpenDialog = { kind: "edit" | "delete" | "merge"; deckId: string } | { kind: "export" };

const NO_DECKS: Deck[] = [];
const ITEM_ENTER = { type: "spring", stiffness: 420, damping: 36 } as const;
const ITEM_LEAVE = { duration: 0.12, ease: "easeOut" } as const;
const VIEW_FADE = { duration: 0.18, ease: "easeOut" } as const;

export interface DecksScreenProps {
  /** The "Export all" dialog, from the export feature. */
  exportAll: ComponentType<{ onClose(): void }>;
}

export function DecksScreen({ exportAll: ExportAll }: DecksScreenProps) {
  const decks = useAppStore((s) => s.appData?.decks ?? NO_DECKS);
  const view: DecksView = useAppStore((s) => (s.appData?.settings.decksView === "grid" ? "grid" : "list"));
  const reduce = useReduceMotion();
  const [filter, setFilter] = useState("");
  const [sort, setSort] = useState<DeckSort>("due");
  const [dialog, setDialog] = useState<OpenDialog | null>(null);

  const today = todayKey();
  const now = Date.now();
  const shown = useMemo(() => visibleDecks(decks, filter, sort, today), [decks, filter, sort, today]);
  const totals = useMemo(() => decksTotals(decks, today), [decks, today]);

  const store = useAppStore.getState;
  const newDeck = () => store().setNewDeckModalOpen(true);
  const study = (deck: Deck) => store().openStudyPicker(deck.id);
  const act = (deck: Deck, action: DeckMenuAction) => {
    if (action === "duplicate") duplicateDeck(deck.id);
    else if (action === "merge") {
      if (!mergeRefused(deck.id)) setDialog({ kind: "merge", deckId: deck.id });
    } else setDialog({ kind: action, deckId: deck.id });
  };
  const closeDialog = () => setDialog(null);

  return (
    <div className="page decks-page">
      <header className="decks-header">
        <div>
          <h1 className="page-title">Decks</h1>
          {decks.length > 0 && <p className="decks-count">{decksSummaryParts(totals.decks, totals.cards, totals.due).join(" · ")}</p>}
        </div>
        {decks.length > 0 && (
          <div className="decks-header-actions">
            <button type="button" className="btn btn-ghost" onClick={() => setDialog({ kind: "export" })}>
              <Download size={16} aria-hidden="true" />
              Export all
            </button>
            <button type="button" className="btn btn-primary" onClick={newDeck}>
              <Plus size={16} aria-hidden="true" />
              New deck
            </button>
          </div>
        )}
      </header>

      {decks.length === 0 ? (
        <NoDecks onNewDeck={newDeck} onImport={() => store().navigateTo("screen-import")} />
      ) : (
        <>
          <DecksToolbar
            filter={filter}
            onFilter={setFilter}
            sort={sort}
            onSort={setSort}
            view={view}
            onView={(decksView) => store().updateSettings({ decksView })}
          />
          {shown.length === 0 ? (
            <NoMatchingDecks filter={filter} onClear={() => setFilter("")} />
          ) : (
            <LayoutGroup>
              <motion.ul
                key={view}
                className={view === "grid" ? "deck-grid" : "deck-list"}
                aria-label="Decks"
                initial={{ opacity: 0 }}
                animate={{ opacity: 1 }}
                transition={reduce ? INSTANT : VIEW_FADE}
              >
                <AnimatePresence initial={false} mode="popLayout">
                  {shown.map((deck) => (
                    <motion.li
                      key={deck.id}
                      layout={reduce ? false : "position"}
                      initial={{ opacity: 0, scale: 0.98 }}
                      animate={{ opacity: 1, scale: 1 }}
                      exit={{ opacity: 0, scale: 0.98, transition: reduce ? INSTANT : ITEM_LEAVE }}
                      transition={reduce ? INSTANT : ITEM_ENTER}
                    >
                      <DeckItem deck={deck} view={view} today={today} now={now} onOpen={(d) => openDeck(d.id)} onStudy={study} onAction={act} />
                    </motion.li>
                  ))}
                </AnimatePresence>
              </motion.ul>
            </LayoutGroup>
          )}
        </>
      )}

      <OverlayPortal>
        <AnimatePresence>
        {dialog?.kind === "edit" && <EditDeckDialog key="edit" deckId={dialog.deckId} onClose={closeDialog} />}
        {dialog?.kind === "delete" && <DeleteDeckDialog key="delete" deckId={dialog.deckId} onClose={closeDialog} />}
        {dialog?.kind === "merge" && <MergeDeckFlow key="merge" targetId={dialog.deckId} onClose={closeDialog} />}
        {dialog?.kind === "export" && <ExportAll key="export" onClose={closeDialog} />}
        </AnimatePresence>
      </OverlayPortal>
    </div>
  );
}
