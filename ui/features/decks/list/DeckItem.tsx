// One deck on the decks screen: a row in the list, a tile in the grid. A click
// anywhere on it opens the deck; its name is the button that does so from the
// keyboard. "Study"/"Review" and the options menu act on their own.
import type { MouseEvent } from "react";
import { Flame } from "lucide-react";
import { DeckIcon } from "../../../kit/DeckIcon";
import {
  deckAccuracyLabel,
  deckDueCount,
  duePillLabel,
  relativeStudyLabel,
  streakTitle,
  studyButtonLabel,
} from "../../../model/decks";
import { deckAccuracy } from "../../../model/cards";
import type { Deck, DecksView } from "../../../model/types";
import { DeckOptionsMenu, type DeckMenuAction } from "./DeckOptionsMenu";

export interface DeckItemProps {
  deck: Deck;
  view: DecksView;
  today: string;
  now: number;
  onOpen(deck: Deck): void;
  onStudy(deck: Deck): void;
  onAction(deck: Deck, action: DeckMenuAction): void;
}

/** What a deck shows, worked out once for either layout. */
function deckFigures(deck: Deck, view: DecksView, today: string, now: number) {
  const due = deckDueCount(deck, today);
  return {
    due,
    cards: `${Array.isArray(deck.cards) ? deck.cards.length : 0} cards`,
    studied: relativeStudyLabel(deck.lastStudied, now),
    accuracy: deckAccuracyLabel(deckAccuracy(deck), view),
    streak: Number(deck.streak) >= 1 ? Number(deck.streak) : 0,
  };
}

const stop = (event: MouseEvent) => event.stopPropagation();

function Streak({ days }: { days: number }) {
  if (days < 1) return null;
  return (
    <span className="deck-streak" title={streakTitle(days)}>
      <Flame size={13} aria-hidden="true" />
      {days}
    </span>
  );
}

function DuePill({ due }: { due: number }) {
  return (
    <span className="deck-pill" data-due={due > 0}>
      {duePillLabel(due)}
    </span>
  );
}

export function DeckItem({ deck, view, today, now, onOpen, onStudy, onAction }: DeckItemProps) {
  const figures = deckFigures(deck, view, today, now);
  const name = (
    <button
      type="button"
      className="deck-name"
      onClick={(event) => {
        stop(event);
        onOpen(deck);
      }}
    >
      {deck.name}
    </button>
  );
  const study = (
    <button
      type="button"
      className={`btn deck-study ${figures.due > 0 ? "btn-primary" : "btn-ghost"}`}
      aria-label={`${studyButtonLabel(figures.due)} ${deck.name}`}
      onClick={(event) => {
        stop(event);
        onStudy(deck);
      }}
    >
      {studyButtonLabel(figures.due)}
    </button>
  );
  const menu = <DeckOptionsMenu deckName={deck.name} onAction={(action) => onAction(deck, action)} />;

  if (view === "grid") {
    return (
      <div className="deck-tile" onClick={() => onOpen(deck)}>
        <div className="deck-tile-top">
          <DeckIcon emoji={deck.emoji} iconColor={deck.iconColor} size={44} />
          {menu}
        </div>
        <div className="deck-title">
          {name}
          <Streak days={figures.streak} />
        </div>
        <div className="deck-meta">
          <span>{figures.cards}</span>
          {figures.studied && <span>{figures.studied}</span>}
        </div>
        <div className="deck-tile-figures">
          <DuePill due={figures.due} />
          {figures.accuracy && <span className="deck-accuracy">{figures.accuracy}</span>}
        </div>
        {study}
      </div>
    );
  }

  return (
    <div className="deck-row" onClick={() => onOpen(deck)}>
      <DeckIcon emoji={deck.emoji} iconColor={deck.iconColor} size={42} />
      <div className="deck-row-body">
        <div className="deck-title">
          {name}
          <Streak days={figures.streak} />
        </div>
        <div className="deck-meta">
          {deck.subject && <span className="deck-subject">{deck.subject}</span>}
          <span>{figures.cards}</span>
          {figures.studied && <span>{figures.studied}</span>}
        </div>
      </div>
      <DuePill due={figures.due} />
      <span className="deck-accuracy">{figures.accuracy}</span>
      {study}
      {menu}
    </div>
  );
}
