// "Reviews per day": a bar per day for 7 and 30 days, a bar per week for a
// year and for all time, each with its tooltip. Bars keep a width of their
// own, so a long history scrolls sideways, newest at the right.
import { useLayoutEffect, useRef, type CSSProperties } from "react";
import { useDrawn } from "../../kit/use-drawn";
import { REVIEWS_CHART_HEADING, REVIEWS_CHART_HEIGHT_PX, type ReviewsChart as Chart } from "../../model/stats";

/** Tips of the bars at either end open inwards. */
function tipAlign(index: number, count: number): "start" | "end" | undefined {
  const edge = Math.max(1, Math.round(count / 8));
  if (index < edge) return "start";
  return index >= count - edge ? "end" : undefined;
}

export function ReviewsChart({ chart }: { chart: Chart }) {
  const drawn = useDrawn();
  const scrollRef = useRef<HTMLDivElement>(null);
  // A chart wider than its panel opens on the latest weeks.
  useLayoutEffect(() => {
    const scroller = scrollRef.current;
    if (scroller) scroller.scrollLeft = scroller.scrollWidth;
  }, [chart.bars.length]);

  return (
    <section className="stats-panel stats-reviews" aria-labelledby="stats-reviews-heading" data-weekly={chart.bars.length > 30 || undefined}>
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
            {chart.bars.map((bar) => (
              <span key={bar.key}>{bar.label}</span>
            ))}
          </div>
        </div>
      </div>
    </section>
  );
}
