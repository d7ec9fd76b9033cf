// The study screen: the session's header and mode tabs above the card on screen,
// shown by the view its mode and type call for. It owns what lasts across cards:
// the in-session editor, the end-session question and the speed clock's record.
import { useCallback, useEffect, useRef, useState } from "react";
import { Flag, Pencil } from "lucide-react";
import { EditCardDialog } from "../../decks";
import { sessionDeckFor } from "../../../model/study/session";
import { chooseView } from "../../../model/study/views";
import type { Card } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { StudyCardView } from "../views";
import { EndSessionDialog } from "./EndSessionDialog";
import { ModeTabs } from "./ModeTabs";
import { StudyHeader } from "./StudyHeader";
import { useSpeedClockRecord } from "./use-speed-clock-record";
import { useStudyKeys } from "./use-study-keys";
import "./study.css";

export function StudyScreen() {
  const session = useAppStore((s) => s.studySession);
  const settings = useAppStore((s) => s.appData?.settings);
  const decks = useAppStore((s) => s.appData?.decks);
  const canUndo = useAppStore((s) => s.studyUndo !== null);
  const overlayOpen = useAppStore((s) => s.commandPaletteOpen || s.shortcutsModalOpen);
  const [editing, setEditing] = useState<Card | null>(null);
  const [ending, setEnding] = useState(false);
  const [restartToken, setRestartToken] = useState(0);
  const clock = useSpeedClockRecord(session?.mode === "speed", settings?.speedRoundSpeed ?? 5);

  const empty = !session || session.cards.length === 0;
  useEffect(() => {
    if (empty) useAppStore.getState().navigateTo("screen-decks");
  }, [empty]);

  const card = session ? session.cards[session.currentIndex] : undefined;
  const store = useAppStore.getState;

  const end = useCallback(() => {
    const current = store().studySession;
    if (!current || current.completed === 0) store().leaveStudySession();
    else setEnding(true);
  }, [store]);
  const edit = useCallback(() => {
    const current = store().studySession;
    const shown = current?.cards[current.currentIndex];
    if (shown) setEditing(shown);
  }, [store]);

  useStudyKeys({
    enabled: !editing && !ending && !overlayOpen && card !== undefined,
    onEdit: edit,
    onFlag: () => store().toggleStudyFlag(),
    onUndo: () => store().undoLastAnswer(),
    onEnd: end,
  });

  // A grade arrives once per card; the first answer makes later speed cards start from full time.
  const answered = useRef(false);
  const onAnswer = useCallback(
    (quality: 1 | 2 | 4 | 5) => {
      answered.current = true;
      clock.reset();
      store().answerCard(quality);
    },
    [clock, store],
  );

  if (!session || !settings || !decks || empty) return null;
  const holder = editing ? sessionDeckFor(decks, session, editing.id) : undefined;

  return (
    <div className="study-screen">
      <StudyHeader session={session} decks={decks} canUndo={canUndo} onEnd={end} view={card ? chooseView(session.mode, card) : null} />
      <ModeTabs value={session.mode} />
      <div className="study-stage">
        {card && (
          <div className="study-card-slot">
            <div className="study-card-tools">
              <button
                type="button"
                className={`study-tool${card.flagged ? " is-on" : ""}`}
                title={card.flagged ? "Remove flag (F)" : "Flag card (F)"}
                aria-label={card.flagged ? "Remove flag" : "Flag card"}
                aria-pressed={card.flagged === true}
                onClick={() => store().toggleStudyFlag()}
              >
                <Flag size={15} aria-hidden="true" />
              </button>
              <button type="button" className="study-tool" title="Edit card (E)" aria-label="Edit card" onClick={edit}>
                <Pencil size={15} aria-hidden="true" />
              </button>
            </div>
            <StudyCardView
              key={session.currentIndex}
              card={card}
              cardKey={String(session.currentIndex)}
              mode={session.mode}
              settings={settings}
              keysEnabled={!editing && !ending && !overlayOpen}
              onAnswer={onAnswer}
              paused={editing !== null}
              startSeconds={clock.startSeconds(answered.current)}
              restartToken={restartToken}
              onSecondsLeft={clock.report}
            />
          </div>
        )}
      </div>

      {editing && (
        <EditCardDialog
          card={editing}
          deckId={holder?.id ?? ""}
          decks={decks}
          onCancel={() => setEditing(null)}
          onSave={(fields) => {
            store().editStudyCard(editing.id, fields);
            setEditing(null);
            clock.reset();
            setRestartToken((token) => token + 1);
          }}
          onMove={(target) => {
            store().moveStudyCard(editing.id, target);
            setEditing(null);
          }}
        />
      )}
      {ending && (
        <EndSessionDialog
          completed={session.completed}
          onKeepGoing={() => setEnding(false)}
          onEnd={() => {
            setEnding(false);
            store().leaveStudySession();
          }}
        />
      )}
    </div>
  );
}
