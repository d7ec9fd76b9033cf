// "Due today": the decks with the most due cards, each with its figures and a
// "Study" button, or one of the two empty states. A row opens its deck.
import type { MouseEvent, Ref } from "react";
import { CalendarCheck, Flame, Layers, Plus, Upload } from "lucide-react";
import { DeckIcon } from "../../kit/DeckIcon";
import {
  ALL_DECKS_LABEL,
  CAUGHT_UP_TEXT,
  CAUGHT_UP_TITLE,
  DUE_TODAY_HEADING,
  IMPORT_LABEL,
  NEW_DECK_LABEL,
  NO_DECKS_TEXT,
  NO_DECKS_TITLE,
  STUDY_LABEL,
  type DueDeckRow,
  type DueToday as DueFigures,
} from "../../model/stats";
import { useAppStore } from "../../store/store";
import { openDeck } from "../decks";

const store = useAppStore.getState;

function DueRow({ row }: { row: DueDeckRow }) {
  const study = (event: MouseEvent) => {
    event.stopPropagation();
    store().openStudyPicker(row.deckId);
  };
  return (
    <li className="due-row" onClick={() => openDeck(row.deckId)} data-deck={row.deckId}>
      <DeckIcon emoji={row.emoji} iconColor={row.iconColor} size={40} />
      <div className="due-row-body">
        <div className="due-row-title">
          <button
            type="button"
            className="due-row-name"
            onClick={(event) => {
              event.stopPropagation();
              openDeck(row.deckId);
            }}
          >
            {row.name}
          </button>
          {row.streak > 0 && (
            <span className="due-row-streak" title={row.streakTitle}>
              <Flame size={12} aria-hidden="true" />
              {row.streak}
            </span>
          )}
        </div>
        <div className="due-row-meta">
          <span>{row.cardsText}</span>
          {row.studiedText && <span>{row.studiedText}</span>}
        </div>
      </div>
      <span className="due-row-pill">{row.dueText}</span>
      <span className="due-row-accuracy">{row.accuracyText}</span>
      <button type="button" className="btn btn-primary btn-small due-row-study" aria-label={`${STUDY_LABEL} ${row.name}`} onClick={study}>
        {STUDY_LABEL}
      </button>
    </li>
  );
}

function NoDecks() {
  return (
    <div className="due-empty">
      <span className="due-empty-icon" aria-hidden="true">
        <Layers size={22} strokeWidth={1.9} />
      </span>
      <h3 className="due-empty-title">{NO_DECKS_TITLE}</h3>
      <p className="due-empty-text">{NO_DECKS_TEXT}</p>
      <div className="due-empty-actions">
        <button type="button" className="btn btn-primary" onClick={() => store().setNewDeckModalOpen(true)}>
          <Plus size={16} aria-hidden="true" />
          {NEW_DECK_LABEL}
        </button>
        <button type="button" className="btn btn-ghost" onClick={() => store().navigateTo("screen-import")}>
          <Upload size={16} aria-hidden="true" />
          {IMPORT_LABEL}
        </button>
      </div>
    </div>
  );
}

function CaughtUp() {
  return (
    <div className="due-empty">
      <span className="due-empty-icon due-empty-icon-done" aria-hidden="true">
        <CalendarCheck size={22} strokeWidth={1.9} />
      </span>
      <h3 className="due-empty-title">{CAUGHT_UP_TITLE}</h3>
      <p className="due-empty-text">{CAUGHT_UP_TEXT}</p>
    </div>
  );
}

/** The list's panel; the ref is the list of rows, which the heat map lines up with. */
export function DueToday({ due, listRef }: { due: DueFigures; listRef: Ref<HTMLUListElement> }) {
  return (
    <section className="home-panel home-due" aria-labelledby="home-due-heading">
      <header className="home-panel-head">
        <div className="home-due-heading">
          <h2 id="home-due-heading" className="home-panel-title">
            {DUE_TODAY_HEADING}
          </h2>
          {due.empty === null && (
            <p className="home-due-summary">
              <span>{due.deckCountText}</span>
              <span>{due.dueTotalText}</span>
            </p>
          )}
        </div>
        <button type="button" className="btn btn-ghost btn-small" onClick={() => store().navigateTo("screen-decks")}>
          {ALL_DECKS_LABEL}
        </button>
      </header>
      {due.empty === "no-decks" && <NoDecks />}
      {due.empty === "caught-up" && <CaughtUp />}
      {due.empty === null && (
        <ul ref={listRef} className="due-list" aria-label={DUE_TODAY_HEADING}>
          {due.rows.map((row) => (
            <DueRow key={row.deckId} row={row} />
          ))}
        </ul>
      )}
    </section>
  );
}
