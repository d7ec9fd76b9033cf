// "Reviews per day": a bar per day for 7 and 30 days, a bar per week for a
// year and for all time, each with its tooltip. Bars keep a width of their
// own, so a long history scrolls sideways, newest at the right.
import { useLayoutEffect, useRef, type CSSProperties } from "react";
import { useDrawn } from "../../kit/use-drawn";
import { REVIEWS_CHART_HEADING, REVIEWS_CHART_HEIGHT_PX, type ReviewsChart as Chart } from "../../model/stats";

/** Tips over the outer quarters of the chart open inwards, so they stay on the panel. */
function tipAlign(index: number, count: number): "start" | "end" | undefined {
  if (index < count / 4) return "start";
  return index >= count - count / 4 ? "end" : undefined;
}

/**
 * The labels as drawn. Weekly labels stand at the start of their week, the
 * last one at the chart's end; a week among the two before the last can only
 * carry the last one's month, and the two would print over each other, so
 * that month shows once, under the last bar.
 */
function drawnLabels(chart: Chart, weekly: boolean): string[] {
  const labels = chart.bars.map((bar) => bar.label);
  const last = labels.length - 1;
  if (!weekly) return labels;
  for (let i = Math.max(0, last - 2); i < last; i++) if (labels[i] === labels[last]) labels[i] = "";
  return labels;
}

export function ReviewsChart({ chart, weekly }: { chart: Chart; weekly: boolean }) {
  const drawn = useDrawn();
  const scrollRef = useRef<HTMLDivElement>(null);
  // A chart wider than its panel opens on the latest weeks.
  useLayoutEffect(() => {
    const scroller = scrollRef.current;
    if (scroller) scroller.scrollLeft = scroller.scrollWidth;
  }, [chart.bars.length]);

  return (
    <section className="stats-panel stats-reviews" aria-labelledby="stats-reviews-heading" data-weekly={weekly || undefined}>
      <header className="stats-panel-head">
        <h2 id="stats-reviews-heading" className="stats-panel-title">
          {REVIEWS_CHART_HEADING}
        </h2>
        <span className="stats-panel-hint">{chart.hint}</span>
      </header>
      <div ref={scrollRef} className="reviews-scroll">
        <div className="reviews-plot" style={{ "--bar-gap": `${chart.gap}px`, "--bar-count": chart.bars.length } as CSSProperties}>
          <div className="reviews-bars" style={{ height: REVIEWS_CHART_HEIGHT_PX }}>
            {chart.bars.map((bar, i) => (
              <div
                key={bar.key}
                className="reviews-column"
                role="img"
                aria-label={bar.tooltip}
                data-tip={bar.tooltip}
                data-tip-align={tipAlign(i, chart.bars.length)}
                data-count={bar.count}
                data-height={bar.height}
              >
                <span className="reviews-bar" data-empty={bar.count === 0 || undefined} style={{ height: `${drawn ? bar.height : 0}%` }} />
              </div>
            ))}
          </div>
          <div className="reviews-labels" aria-hidden="true">
            {drawnLabels(chart, weekly).map((label, i) => (
              <span key={chart.bars[i]!.key}>{label && <span className="reviews-label">{label}</span>}</span>
            ))}
          </div>
        </div>
      </div>
    </section>
  );
}
