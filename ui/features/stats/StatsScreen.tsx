// The statistics screen ("screen-stats"): the range choice, the summary cells,
// reviews per day beside the accuracy ring, and the strongest decks beside
// the answer breakdown. Only the range is stored, in the settings.
import { useMemo } from "react";
import { Segmented } from "../../kit/controls";
import { useReduceMotion } from "../../kit/appearance";
import { RANGE_CONTROL_LABEL, RANGE_OPTIONS, STATISTICS_TITLE, statisticsScreen } from "../../model/stats";
import type { StatsRange } from "../../model/types";
import { useAppStore } from "../../store/store";
import { AccuracyRing } from "./AccuracyRing";
import { AnswerBreakdown } from "./AnswerBreakdown";
import { ReviewsChart } from "./ReviewsChart";
import { StrongestDecks } from "./StrongestDecks";
import { SummaryCells } from "./SummaryCells";
import "./stats.css";

const chooseRange = (statsRange: StatsRange) => useAppStore.getState().updateSettings({ statsRange });

export function StatsScreen() {
  const data = useAppStore((s) => s.appData);
  const reduce = useReduceMotion();
  const screen = useMemo(() => (data ? statisticsScreen(data, new Date()) : null), [data]);
  if (!screen) return null;

  return (
    <div className="page stats-page" data-entrance={reduce ? undefined : "rise"}>
      <header className="stats-header">
        <h1 className="page-title">{STATISTICS_TITLE}</h1>
        <Segmented options={RANGE_OPTIONS} value={screen.range} onChange={chooseRange} label={RANGE_CONTROL_LABEL} />
      </header>
      <SummaryCells cells={screen.cells} />
      <div className="stats-row stats-row-chart">
        <ReviewsChart chart={screen.reviews} weekly={screen.range === "1y" || screen.range === "all"} />
        <AccuracyRing ring={screen.accuracy} />
      </div>
      <div className="stats-row stats-row-halves">
        <StrongestDecks strongest={screen.strongest} />
        <AnswerBreakdown breakdown={screen.breakdown} />
      </div>
    </div>
  );
}
