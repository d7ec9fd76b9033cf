// The results screen: how the finished session went, the cards that were hard,
// and the next step.
import { useEffect, useMemo } from "react";
import { motion } from "motion/react";
import { ArrowLeft, RefreshCw } from "lucide-react";
import { useReduceMotion } from "../../../kit/appearance";
import { backLabel, RESULTS_HEADING, resultFigures, resultsHeadline } from "../../../model/study/results";
import { weakCards } from "../../../model/study/weak";
import { useAppStore } from "../../../store/store";
import { startAnotherRound } from "../start";
import { AccuracyRing } from "./AccuracyRing";
import { WeakCards } from "./WeakCards";
import "./results.css";

const BLOCK_DELAYS = [0, 0.08, 0.14, 0.2];

export function ResultsScreen() {
  const session = useAppStore((s) => s.studySession);
  const reduce = useReduceMotion();
  useEffect(() => {
    if (!session) useAppStore.getState().navigateTo("screen-decks");
  }, [session]);
  const weak = useMemo(() => (session ? weakCards(session) : []), [session]);
  if (!session) return null;

  const figures = resultFigures(session);
  const block = (index: number) =>
    reduce
      ? {}
      : {
          initial: { opacity: 0, y: 12 },
          animate: { opacity: 1, y: 0 },
          transition: { duration: 0.4, ease: [0.22, 1, 0.36, 1] as const, delay: BLOCK_DELAYS[index] },
        };
  const mixed = session.deckId === "mixed";
  const back = () => {
    const store = useAppStore.getState();
    if (mixed) return store.navigateTo("screen-decks");
    store.setCurrentDeckId(session.deckId);
    store.navigateTo("screen-deck");
  };

  return (
    <div className="results-screen">
      <motion.div className="results-hero" {...block(0)}>
        <h1 className="results-heading">{RESULTS_HEADING}</h1>
        <AccuracyRing percent={figures.percent} />
        <p className="results-headline">{resultsHeadline(figures.percent)}</p>
      </motion.div>
      <motion.dl className="results-figures" {...block(1)}>
        {[
          ["Cards", String(figures.cards)],
          ["Correct", String(figures.correct)],
          ["Time", figures.time],
          ["XP", figures.xpText],
        ].map(([label, value]) => (
          <div key={label} className="results-figure">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </motion.dl>
      {weak.length > 0 && (
        <motion.div {...block(2)}>
          <WeakCards weak={weak} />
        </motion.div>
      )}
      <motion.div className="results-actions" {...block(3)}>
        <button type="button" className="btn btn-ghost btn-lg" onClick={back}>
          <ArrowLeft size={16} aria-hidden="true" />
          {backLabel(session)}
        </button>
        <button type="button" className="btn btn-primary btn-lg" onClick={startAnotherRound} autoFocus>
          <RefreshCw size={16} aria-hidden="true" />
          Another round
        </button>
      </motion.div>
    </div>
  );
}
