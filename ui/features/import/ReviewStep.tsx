// The review step: where the kept cards go (a new deck or an existing one),
// the found cards with their toggles, and the footer that adds them.
import { useCallback, useEffect, useMemo, useRef } from "react";
import { RotateCcw } from "lucide-react";
import { Spinner } from "../../kit/Spinner";
import { cutDeckName } from "../../model/decks";
import {
  addButtonLabel,
  canAdd,
  extractedHeading,
  NEW_DECK,
  selectionSummary,
  targetOptions,
  toggleSelected,
  type ImportSource,
  type ReviewState,
} from "../../model/transfer";
import type { Deck } from "../../model/types";
import { useAppStore } from "../../store/store";
import { PreviewList } from "./PreviewList";

const NO_DECKS: Deck[] = [];

export interface ReviewStepProps {
  source: ImportSource;
  review: ReviewState;
  busy: boolean;
  onReview(update: (review: ReviewState) => ReviewState): void;
  onStartOver(): void;
  onAdd(): void;
}

export function ReviewStep({ source, review, busy, onReview, onStartOver, onAdd }: ReviewStepProps) {
  const decks = useAppStore((s) => s.appData?.decks ?? NO_DECKS);
  const options = useMemo(() => targetOptions(decks), [decks]);
  const total = source.previews.length;
  const kept = review.selected.size;
  const summary = selectionSummary(kept, total);
  // The control that opened the review is gone: the heading takes the focus, so the keyboard carries on from here.
  const heading = useRef<HTMLHeadingElement>(null);
  useEffect(() => heading.current?.focus({ preventScroll: true }), []);
  const onToggle = useCallback((index: number) => onReview((current) => ({ ...current, selected: toggleSelected(current.selected, index) })), [onReview]);

  return (
    <section className="import-review" aria-labelledby="import-review-heading">
      <header className="import-review-header">
        <div className="import-review-titles">
          <h2 ref={heading} id="import-review-heading" className="import-review-title" tabIndex={-1}>
            {extractedHeading(total)}
          </h2>
          <p className="import-review-source">{source.sourceName}</p>
        </div>
        <div className="import-target">
          <span className="import-target-label" aria-hidden="true">
            Add to
          </span>
          <select
            className="import-select"
            aria-label="Target deck"
            value={review.target}
            disabled={busy}
            onChange={(event) => {
              const target = event.target.value;
              onReview((current) => ({ ...current, target }));
            }}
          >
            {options.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
          {review.target === NEW_DECK && (
            <input
              className="import-deck-name"
              placeholder="Deck name..."
              aria-label="New deck name"
              value={review.newDeckName}
              disabled={busy}
              autoComplete="off"
              spellCheck={false}
              onChange={(event) => {
                const newDeckName = cutDeckName(event.target.value);
                onReview((current) => ({ ...current, newDeckName }));
              }}
            />
          )}
        </div>
      </header>

      <div className="import-list-panel">
        <div className="import-list-head" aria-hidden="true">
          <span>#</span>
          <span>Front</span>
          <span>Back</span>
          <span>Tags</span>
          <span>Keep</span>
        </div>
        <PreviewList source={source} selected={review.selected} onToggle={onToggle} />
        <footer className="import-review-footer">
          <button type="button" className="btn btn-ghost" onClick={onStartOver} disabled={busy}>
            <RotateCcw size={15} aria-hidden="true" />
            Start over
          </button>
          <div className="import-review-actions">
            {summary && (
              <span className="import-selection" aria-live="polite">
                {summary}
              </span>
            )}
            <button type="button" className="btn btn-primary" onClick={onAdd} disabled={!canAdd(kept, busy)} aria-busy={busy}>
              {busy && <Spinner size={15} />}
              {addButtonLabel(kept)}
            </button>
          </div>
        </footer>
      </div>
    </section>
  );
}
