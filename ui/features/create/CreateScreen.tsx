// The create screen ("screen-create"): notes or a PDF, the generation's
// choices and the request; then the generated cards under review and their
// add into a deck; and the account's generation history. Everything but the
// history is forgotten when the screen is left.
import { useEffect, useRef, useState } from "react";
import { AnimatePresence } from "motion/react";
import { Sparkles } from "lucide-react";
import { ConfirmDialog } from "../../kit/ConfirmDialog";
import { OverlayPortal } from "../../kit/OverlayPortal";
import {
  addGeneratedCards,
  deckLabel,
  GENERATION_MESSAGES,
  generationBlocker,
  generationRequest,
  INITIAL_CUSTOM_COUNT,
  initialTarget,
  reusedSettings,
  type GeneratedCard,
  type GenerationChoices,
  type GenerationRow,
} from "../../model/generation";
import type { Deck } from "../../model/types";
import { useAppStore } from "../../store/store";
import { AiMark } from "./AiMark";
import { GeneratingPanel } from "./GeneratingPanel";
import { GenerationError } from "./GenerationError";
import { AllGenerationsDialog, HistoryPanel } from "./HistoryPanel";
import { OptionsPanel } from "./OptionsPanel";
import { ResultsPanel } from "./ResultsPanel";
import { SourcePanel } from "./SourcePanel";
import { useGeneration } from "./use-generation";
import { useGenerationHistory } from "./use-history";
import "./create.css";

const NO_DECKS: Deck[] = [];
/** Relative times in the history move on once a minute. */
const CLOCK_TICK_MS = 60_000;

function useNow(): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

const DELETE_TITLE = "Delete this generation?";
const DELETE_MESSAGE = "This will permanently remove it from your generation history. This cannot be undone.";

export function CreateScreen() {
  const decks = useAppStore((s) => s.appData?.decks ?? NO_DECKS);
  const userId = useAppStore((s) => s.currentUser?.id ?? null);
  const now = useNow();
  const [choices, setChoices] = useState<GenerationChoices>(() => ({
    notes: "",
    pdf: null,
    style: "mixed",
    countChoice: "10",
    customCount: INITIAL_CUSTOM_COUNT,
    target: initialTarget(useAppStore.getState().appData?.decks ?? NO_DECKS),
    newDeckName: "",
  }));
  const change = (patch: Partial<GenerationChoices>) => setChoices((current) => ({ ...current, ...patch }));

  const history = useGenerationHistory(userId);
  const generation = useGeneration(history.reread);
  const { phase, cards } = generation;
  const [editing, setEditing] = useState<number | null>(null);
  const [adding, setAdding] = useState(false);
  const [allOpen, setAllOpen] = useState(false);
  const [confirming, setConfirming] = useState<GenerationRow | null>(null);
  const [deleting, setDeleting] = useState(false);

  const label = deckLabel(choices.target, choices.newDeckName, decks);

  // Coming back to the inputs from the generating panel or the results, the keyboard carries on from the generate button.
  const generateButton = useRef<HTMLButtonElement>(null);
  const previousPhase = useRef(phase);
  useEffect(() => {
    const from = previousPhase.current;
    previousPhase.current = phase;
    if (from !== phase && (from === "generating" || from === "results") && (phase === "idle" || phase === "error")) {
      generateButton.current?.focus({ preventScroll: true });
    }
  }, [phase]);

  const generate = () => {
    const store = useAppStore.getState();
    const blocker = generationBlocker(store.currentUser !== null, choices);
    if (blocker) {
      store.showToast(blocker);
      return;
    }
    setEditing(null);
    generation.generate(generationRequest(choices, decks));
  };

  const add = () => {
    if (adding || cards.length === 0) return;
    const store = useAppStore.getState();
    const data = store.appData;
    if (!data) return;
    setAdding(true);
    const outcome = addGeneratedCards(data, cards.map(({ card }) => card), choices.target, choices.newDeckName);
    if (!outcome.ok) {
      store.showToast(outcome.message);
      setAdding(false);
      return;
    }
    store.updateDocument(() => outcome.data);
    store.setCurrentDeckId(outcome.deckId);
    store.showToast(outcome.toast);
    store.navigateTo("screen-deck");
  };

  const saveCard = (index: number, card: GeneratedCard) => {
    generation.setCards((current) => current.map((listed, at) => (at === index ? { ...listed, card } : listed)));
    setEditing(null);
  };

  const discard = (index: number) => {
    generation.setCards((current) => current.filter((_, at) => at !== index));
    setEditing((current) => (current === null || current < index ? current : current === index ? null : current - 1));
  };

  const newGeneration = () => {
    setEditing(null);
    generation.reset();
  };

  const reuse = (row: GenerationRow) => {
    const settings = reusedSettings(row, decks);
    change({
      target: settings.target,
      ...(settings.style ? { style: settings.style } : {}),
      ...(settings.newDeckName !== undefined ? { newDeckName: settings.newDeckName } : {}),
    });
    setAllOpen(false);
    useAppStore.getState().showToast(GENERATION_MESSAGES.settingsApplied);
  };

  const confirmDelete = async () => {
    if (!confirming) return;
    setDeleting(true);
    const removed = await history.remove(confirming.id);
    setDeleting(false);
    setConfirming(null);
    useAppStore.getState().showToast(removed ? GENERATION_MESSAGES.removed : GENERATION_MESSAGES.deleteFailed);
  };

  const atInputs = phase === "idle" || phase === "error";

  return (
    <div className="page gen-page">
      <header className="gen-header">
        <span className="gen-brand-mark" aria-hidden="true">
          <AiMark size={30} />
        </span>
        <div>
          <h1 className="page-title">Kivora AI</h1>
          <p className="page-subtitle">Generate flashcards from your notes and PDFs</p>
        </div>
      </header>

      {atInputs && (
        <div className="gen-stage" key="inputs">
          <div className="gen-inputs">
            <SourcePanel notes={choices.notes} onNotes={(notes) => change({ notes })} pdf={choices.pdf} onPdf={(pdf) => change({ pdf })} />
            <div className="gen-side">
              <OptionsPanel choices={choices} decks={decks} onChange={change} />
              {phase === "error" && <GenerationError message={generation.error} onRetry={generate} />}
              <button ref={generateButton} type="button" className="btn btn-primary btn-lg gen-generate" onClick={generate}>
                <Sparkles size={17} aria-hidden="true" />
                Generate with Kivora AI
              </button>
            </div>
          </div>
          {history.rows && (
            <HistoryPanel rows={history.rows} now={now} onReuse={reuse} onDelete={setConfirming} onViewAll={() => setAllOpen(true)} />
          )}
        </div>
      )}

      {phase === "generating" && (
        <div className="gen-stage" key="generating">
          <GeneratingPanel onCancel={generation.cancel} />
        </div>
      )}

      {phase === "results" && (
        <div className="gen-stage" key="results">
          <ResultsPanel
            cards={cards}
            editing={editing}
            deckLabel={label}
            adding={adding}
            onEdit={setEditing}
            onSave={saveCard}
            onCancelEdit={() => setEditing(null)}
            onDiscard={discard}
            onAdd={add}
            onNewGeneration={newGeneration}
          />
        </div>
      )}

      <OverlayPortal>
        <AnimatePresence>
          {allOpen && history.rows && (
            <AllGenerationsDialog key="all" rows={history.rows} now={now} onReuse={reuse} onDelete={setConfirming} onClose={() => setAllOpen(false)} />
          )}
          {confirming && (
            <ConfirmDialog
              key="delete"
              title={DELETE_TITLE}
              message={DELETE_MESSAGE}
              confirmLabel="Delete"
              busy={deleting}
              onConfirm={() => void confirmDelete()}
              onCancel={() => setConfirming(null)}
            />
          )}
        </AnimatePresence>
      </OverlayPortal>
    </div>
  );
}
