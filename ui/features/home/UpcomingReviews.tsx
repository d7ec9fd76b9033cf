// "Upcoming reviews": cards falling due on each of the next six days.
import { useDrawn } from "../../kit/use-drawn";
import { UPCOMING_BAR_GAP_PX, UPCOMING_CHART_HEIGHT_PX, UPCOMING_HEADING, type UpcomingBar } from "../../model/stats";

export function UpcomingReviews({ bars }: { bars: UpcomingBar[] }) {
  const drawn = useDrawn();
  return (
    <section className="home-panel home-upcoming" aria-labelledby="home-upcoming-heading">
      <h2 id="home-upcoming-heading" className="home-panel-title">
        {UPCOMING_HEADING}
      </h2>
      <div className="upcoming-chart" style={{ height: UPCOMING_CHART_HEIGHT_PX, gap: UPCOMING_BAR_GAP_PX }}>
        {bars.map((bar, i) => (
          <div
            key={bar.key}
            className="upcoming-column"
            role="img"
            aria-label={bar.tooltip}
            data-tip={bar.tooltip}
            data-tip-align={i === 0 ? "start" : i === bars.length - 1 ? "end" : undefined}
            data-count={bar.count}
          >
            <span className="upcoming-bar" data-empty={bar.count === 0 || undefined} style={{ height: `${drawn ? bar.height : 0}%` }} />
          </div>
        ))}
      </div>
      <div className="upcoming-labels" style={{ gap: UPCOMING_BAR_GAP_PX }} aria-hidden="true">
        {bars.map((bar) => (
          <span key={bar.key}>{bar.label}</span>
        ))}
      </div>
    </section>
  );
}
