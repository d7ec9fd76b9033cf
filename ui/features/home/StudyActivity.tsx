// "Study activity": thirteen weeks of days as a heat map, Monday at the top,
// with its row and axis labels. One grid holds the row labels and the days
// (filled column by column), so the labels keep to the rows whatever shape the
// cells take; the spacing comes from the column alignment.
import type { Ref } from "react";
import { HEAT_ROW_LABELS, HEAT_WEEKS, STUDY_ACTIVITY_HEADING, type HeatMapSpacing, type StudyActivity as Activity } from "../../model/stats";

/** Tips of the first and last two weeks open inwards, so they stay on the panel. */
function tipAlign(week: number): "start" | "end" | undefined {
  if (week < 2) return "start";
  return week > HEAT_WEEKS - 3 ? "end" : undefined;
}

export function StudyActivity({ activity, spacing, panelRef }: { activity: Activity; spacing: HeatMapSpacing; panelRef: Ref<HTMLElement> }) {
  return (
    <section
      ref={panelRef}
      className="home-panel home-activity"
      aria-labelledby="home-activity-heading"
      style={{ paddingTop: spacing.paddingTop, paddingBottom: spacing.paddingBottom }}
    >
      <h2 id="home-activity-heading" className="home-panel-title" style={{ marginBottom: spacing.headingGap }}>
        {STUDY_ACTIVITY_HEADING}
      </h2>
      <div className="heat-grid" role="group" aria-labelledby="home-activity-heading">
        {HEAT_ROW_LABELS.map((label, row) => (
          <span key={`row-${row}`} className="heat-row-label" aria-hidden="true">
            {label}
          </span>
        ))}
        {activity.weeks.map((week, w) =>
          week.map((day) => (
            <span
              key={day.key}
              className="heat-cell"
              role={day.future ? undefined : "img"}
              data-key={day.key}
              data-count={day.future ? undefined : day.count}
              data-future={day.future || undefined}
              data-tip={day.tooltip || undefined}
              data-tip-align={tipAlign(w)}
              aria-label={day.tooltip || undefined}
              style={{ aspectRatio: spacing.cellAspect }}
            >
              <span className="heat-swatch" style={{ background: day.colour }} />
            </span>
          )),
        )}
      </div>
      <div className="heat-axis" aria-hidden="true">
        {activity.axis.map((label, i) => (
          <span key={label.week} style={{ gridColumn: label.week + 2 }} data-last={i === activity.axis.length - 1 || undefined}>
            {label.text}
          </span>
        ))}
      </div>
    </section>
  );
}
