// The generated cards under review: one row each with its badge and two sides,
// edited inline or discarded, then added to the target deck in one go.
import { useEffect, useRef } from "react";
import { AnimatePresence, motion } from "motion/react";
import { Pencil, Plus, RotateCcw, Trash2 } from "lucide-react";
import { useReduceMotion } from "../../kit/appearance";
import { INSTANT } from "../../kit/motion";
import { Spinner } from "../../kit/Spinner";
import { addButtonLabel, generatedHeading, generatedSides, typeBadge, type GeneratedCard } from "../../model/generation";
import { GeneratedCardEditor } from "./GeneratedCardEditor";
import type { ListedCard } from "./use-generation";

const ROW_ENTER = { duration: 0.28, ease: [0.22, 1, 0.36, 1] } as const;
const ROW_LEAVE = { duration: 0.2, ease: [0.22, 1, 0.36, 1] } as const;
/** Rows after this many enter together, so a long list is not slow to appear. */
const STAGGERED_ROWS = 12;

export interface ResultsPanelProps {
  cards: readonly ListedCard[];
  /** The index of the card being edited, or null. */
  editing: number | null;
  deckLabel: string;
  adding: boolean;
  onEdit(index: number): void;
  onSave(index: number, card: GeneratedCard): void;
  onCancelEdit(): void;
  onDiscard(index: number): void;
  onAdd(): void;
  onNewGeneration(): void;
}

function CardSides({ card }: { card: GeneratedCard }) {
  const { question, answer } = generatedSides(card);
  return (
    <div className="gen-card-sides">
      {card.type === "code" ? (
        <pre className="gen-card-code">
          <code>{question}</code>
        </pre>
      ) : (
        <p className="gen-card-question">{question}</p>
      )}
      <p className="gen-card-answer" data-empty={answer === ""}>
        {answer}
      </p>
    </div>
  );
}

export function ResultsPanel(props: ResultsPanelProps) {
  const { cards, editing, deckLabel, adding, onEdit, onSave, onCancelEdit, onDiscard, onAdd, onNewGeneration } = props;
  const reduce = useReduceMotion();
  const list = useRef<HTMLOListElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  // The control that asked for the cards is gone: the heading takes the focus.
  useEffect(() => heading.current?.focus({ preventScroll: true }), []);

  // After an edit or a discard the focus goes to a row's "Edit card" button (or the heading when
  // no row is left) once the list has been drawn again.
  const focusRequest = useRef<{ key: number | undefined } | null>(null);
  const focusRow = (key: number | undefined) => {
    focusRequest.current = { key };
  };
  useEffect(() => {
    const request = focusRequest.current;
    if (!request) return;
    focusRequest.current = null;
    const button = request.key === undefined ? null : list.current?.querySelector<HTMLElement>(`.gen-card-edit[data-key="${request.key}"]`);
    (button ?? heading.current)?.focus({ preventScroll: true });
  });

  if (cards.length === 0) {
    return (
      <section className="gen-panel gen-all-discarded">
        <h2 ref={heading} className="gen-results-title" tabIndex={-1}>
          Every card was discarded
        </h2>
        <p className="gen-all-discarded-line">Start again with new notes or other options.</p>
        <button type="button" className="btn btn-primary" onClick={onNewGeneration}>
          <RotateCcw size={15} aria-hidden="true" />
          New Generation
        </button>
      </section>
    );
  }

  return (
    <section className="gen-results" aria-labelledby="gen-results-title">
      <header className="gen-results-head">
        <h2 ref={heading} id="gen-results-title" className="gen-results-title" tabIndex={-1}>
          {generatedHeading(cards.length)}
        </h2>
        <div className="gen-results-actions">
          <button type="button" className="btn btn-ghost" onClick={onNewGeneration} disabled={adding}>
            <RotateCcw size={15} aria-hidden="true" />
            New Generation
          </button>
          <button type="button" className="btn btn-primary" onClick={onAdd} disabled={adding || cards.length === 0} aria-busy={adding}>
            {adding ? <Spinner size={15} /> : <Plus size={16} aria-hidden="true" />}
            {addButtonLabel(cards.length, deckLabel)}
          </button>
        </div>
      </header>

      <ol ref={list} className="gen-card-list" aria-label="Generated cards">
        <AnimatePresence initial={!reduce}>
          {cards.map(({ key, card }, index) => (
            <motion.li
              key={key}
              className="gen-card"
              data-type={card.type}
              data-editing={editing === index}
              initial={{ opacity: 0, y: 10 }}
              animate={{ opacity: 1, y: 0 }}
              // A discarded row folds away, so the rows below close up smoothly.
              exit={{ opacity: 0, height: 0, marginBottom: -10, transition: reduce ? INSTANT : ROW_LEAVE }}
              transition={reduce ? INSTANT : { ...ROW_ENTER, delay: Math.min(index, STAGGERED_ROWS) * 0.03 }}
            >
              <div className="gen-card-main">
                <span className="gen-card-number" aria-hidden="true">
                  {String(index + 1).padStart(2, "0")}
                </span>
                <span className="gen-badge" data-type={card.type}>
                  {typeBadge(card.type)}
                </span>
                <CardSides card={card} />
                <div className="gen-card-actions">
                  <button
                    type="button"
                    className="icon-button gen-card-edit"
                    aria-label="Edit card"
                    title="Edit card"
                    data-key={key}
                    aria-expanded={editing === index}
                    onClick={() => onEdit(index)}
                  >
                    <Pencil size={15} aria-hidden="true" />
                  </button>
                  <button
                    type="button"
                    className="icon-button gen-card-discard"
                    aria-label="Discard card"
                    title="Discard card"
                    onClick={() => {
                      onDiscard(index);
                      // The focus moves on to the next card, or back to the one before the last.
                      focusRow((cards[index + 1] ?? cards[index - 1])?.key);
                    }}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                </div>
              </div>
              {editing === index && (
                <GeneratedCardEditor
                  card={card}
                  onSave={(edited) => {
                    onSave(index, edited);
                    focusRow(key);
                  }}
                  onCancel={() => {
                    onCancelEdit();
                    focusRow(key);
                  }}
                />
              )}
            </motion.li>
          ))}
        </AnimatePresence>
      </ol>
    </section>
  );
}
