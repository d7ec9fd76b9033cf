// The import screen ("screen-import"): a file chosen or dropped is read, shown
// for a moment as being extracted, then reviewed card by card and added to a
// new or an existing deck. Nothing of the document changes before that add,
// and leaving the screen forgets everything it held.
import { useCallback, useEffect, useRef, useState } from "react";
import { addSelectedCards, droppedFileKind, IMPORT_MESSAGES, IMPORTING_MS, startReview, type ImportKind, type ImportSource, type ReviewState } from "../../model/transfer";
import { useAppStore } from "../../store/store";
import { ImportingStep } from "./ImportingStep";
import { pickSource, readDroppedFile, readDroppedPath, type Reading } from "./read-source";
import { ReviewStep } from "./ReviewStep";
import { SourceStep } from "./SourceStep";
import { StepIndicator } from "./StepIndicator";
import { useFileDrag } from "./use-file-drag";
import "./import.css";

type Phase =
  | { step: "source"; again?: boolean }
  | { step: "importing"; source: ImportSource }
  | { step: "review"; source: ImportSource; review: ReviewState; busy: boolean };

const AT_SOURCE: Phase = { step: "source" };

/** Adds the review's kept cards to the document; the outcome, or null without a document. */
function addToDocument(source: ImportSource, review: ReviewState) {
  const store = useAppStore.getState();
  const data = store.appData;
  if (!data) return null;
  const outcome = addSelectedCards(data, source, review);
  if (outcome.ok) store.updateDocument(() => outcome.data);
  return outcome;
}

export function ImportScreen() {
  const [phase, setPhase] = useState<Phase>(AT_SOURCE);
  const [reading, setReading] = useState<ImportKind | "drop" | null>(null);
  const [dropError, setDropError] = useState("");
  const [dragOver, setDragOver] = useState(false);
  const dropZone = useRef<HTMLDivElement>(null);
  // A reading that finishes after the screen was left is dropped.
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const read = (what: ImportKind | "drop", reader: () => Promise<Reading>) => {
    if (reading !== null) return;
    setReading(what);
    void reader().then((result) => {
      if (!shown.current) return;
      setReading(null);
      if (result.outcome === "found") setPhase({ step: "importing", source: result.source });
      else if (result.outcome === "message") useAppStore.getState().showToast(result.message);
      else if (result.outcome === "unsupported") setDropError(IMPORT_MESSAGES.unsupportedDrop);
    });
  };

  const dropped = (name: string, reader: () => Promise<Reading>) => {
    if (droppedFileKind(name) === null) {
      setDropError(IMPORT_MESSAGES.unsupportedDrop);
      return;
    }
    setDropError("");
    read("drop", reader);
  };

  useFileDrag(dropZone, phase.step === "source", {
    onOver: setDragOver,
    onDropPath: (path) => dropped(path, () => readDroppedPath(path)),
    onDropFile: (file) => dropped(file.name, () => readDroppedFile(file)),
  });

  useEffect(() => {
    if (phase.step !== "importing") return;
    const { source } = phase;
    const timer = setTimeout(() => setPhase({ step: "review", source, review: startReview(source), busy: false }), IMPORTING_MS);
    return () => clearTimeout(timer);
  }, [phase]);

  const onReview = useCallback(
    (update: (review: ReviewState) => ReviewState) => setPhase((current) => (current.step === "review" ? { ...current, review: update(current.review) } : current)),
    [],
  );

  const add = () => {
    if (phase.step !== "review" || phase.busy) return;
    const store = useAppStore.getState();
    if (phase.review.selected.size === 0) {
      store.showToast(IMPORT_MESSAGES.selectOne);
      return;
    }
    setPhase({ ...phase, busy: true });
    const outcome = addToDocument(phase.source, phase.review);
    if (!outcome) return setPhase({ ...phase, busy: false });
    if (!outcome.ok) {
      store.showToast(outcome.message);
      setPhase({ ...phase, busy: false });
      return;
    }
    store.setCurrentDeckId(outcome.deckId);
    store.showToast(outcome.toast);
    store.navigateTo("screen-deck");
  };

  return (
    <div className="page import-page">
      <header className="import-header">
        <div>
          <h1 className="page-title">Import</h1>
          <p className="page-subtitle">Bring cards in from Anki, a spreadsheet or a Kivora backup.</p>
        </div>
        <StepIndicator current={phase.step} />
      </header>

      {phase.step === "source" && (
        <SourceStep
          reading={reading}
          dropError={dropError}
          dragOver={dragOver}
          onPick={(kind) => read(kind, () => pickSource(kind))}
          dropZoneRef={dropZone}
          focusFirst={phase.again}
        />
      )}
      {phase.step === "importing" && <ImportingStep source={phase.source} />}
      {phase.step === "review" && (
        <ReviewStep
          source={phase.source}
          review={phase.review}
          busy={phase.busy}
          onReview={onReview}
          onStartOver={() => setPhase({ step: "source", again: true })}
          onAdd={add}
        />
      )}
    </div>
  );
}
