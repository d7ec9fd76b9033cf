// The month calendar: six weeks from the Monday on or before the 1st, today on
// an accent disc and a dot under every day with reviews. It opens on the
// current month each time the dashboard is shown.
import { useMemo, useState } from "react";
import { ChevronLeft, ChevronRight } from "lucide-react";
import {
  CALENDAR_WEEKDAYS,
  NEXT_MONTH_LABEL,
  PREVIOUS_MONTH_LABEL,
  monthCalendar,
} from "../../model/stats";
import type { Stats } from "../../model/types";

export function MonthCalendar({ stats }: { stats: Stats }) {
  const [offset, setOffset] = useState(0);
  const month = useMemo(() => monthCalendar(stats, offset, new Date()), [stats, offset]);
  return (
    <section className="home-panel home-calendar" aria-labelledby="home-calendar-title">
      <header className="home-calendar-head">
        <h2 id="home-calendar-title" className="home-panel-title" aria-live="polite">
          {month.title}
        </h2>
        <div className="home-calendar-nav">
          <button type="button" className="icon-button icon-button-sm" aria-label={PREVIOUS_MONTH_LABEL} title={PREVIOUS_MONTH_LABEL} onClick={() => setOffset((o) => o - 1)}>
            <ChevronLeft size={17} aria-hidden="true" />
          </button>
          <button type="button" className="icon-button icon-button-sm" aria-label={NEXT_MONTH_LABEL} title={NEXT_MONTH_LABEL} onClick={() => setOffset((o) => o + 1)}>
            <ChevronRight size={17} aria-hidden="true" />
          </button>
        </div>
      </header>
      <div className="calendar-grid" role="grid" aria-labelledby="home-calendar-title">
        <div className="calendar-row" role="row">
          {CALENDAR_WEEKDAYS.map((day) => (
            <span key={day} className="calendar-weekday" role="columnheader">
              {day}
            </span>
          ))}
        </div>
        {[0, 1, 2, 3, 4, 5].map((week) => (
          <div key={week} className="calendar-row" role="row">
            {month.days.slice(week * 7, week * 7 + 7).map((day, i) => (
              <span
                key={day.key}
                role="gridcell"
                className="calendar-day"
                data-key={day.key}
                data-muted={!day.inMonth || undefined}
                data-today={day.isToday || undefined}
                data-studied={day.count > 0 || undefined}
                data-tip={day.tooltip || undefined}
                data-tip-align={i === 0 ? "start" : i === 6 ? "end" : undefined}
                aria-label={day.tooltip ? `${day.key}: ${day.tooltip}` : undefined}
              >
                <span className="calendar-day-number">{day.day}</span>
              </span>
            ))}
          </div>
        ))}
      </div>
    </section>
  );
}
