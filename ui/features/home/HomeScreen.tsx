// The dashboard ("screen-home"): the level bar, today's review, the day's
// figures and the due decks on the left; the resume notice, the month
// calendar, the upcoming reviews and the study activity on the right.
import { useMemo } from "react";
import { useReduceMotion } from "../../kit/appearance";
import { DASHBOARD_TITLE, homeDashboard } from "../../model/stats";
import { useAppStore } from "../../store/store";
import { ResumeNotice } from "../study";
import { DueToday } from "./DueToday";
import { LevelBar } from "./LevelBar";
import { MonthCalendar } from "./MonthCalendar";
import { StatCells } from "./StatCells";
import { StudyActivity } from "./StudyActivity";
import { TodaysReview } from "./TodaysReview";
import { UpcomingReviews } from "./UpcomingReviews";
import { useHeatMapAlignment } from "./use-heat-map-alignment";
import "./home.css";

export function HomeScreen() {
  const data = useAppStore((s) => s.appData);
  const reduce = useReduceMotion();
  // The panels rise in when the user opens the dashboard, not when Kivora starts
  // on it: at start the window itself is appearing, and each frame of the rise
  // costs as much as the first paint.
  const openedAtStart = useAppStore((s) => s.previousScreen === "screen-splash");
  const dashboard = useMemo(() => (data ? homeDashboard(data, new Date()) : null), [data]);
  const alignment = useHeatMapAlignment(dashboard !== null && dashboard.due.empty === null);
  if (!data || !dashboard) return null;

  return (
    <div className="page home-page" data-entrance={reduce || openedAtStart ? undefined : "rise"}>
      <header className="home-header">
        <h1 className="page-title">{DASHBOARD_TITLE}</h1>
      </header>
      <div ref={alignment.gridRef} className="home-grid">
        <div ref={alignment.mainRef} className="home-column home-main">
          <LevelBar level={dashboard.level} />
          <TodaysReview review={dashboard.review} />
          <StatCells stats={dashboard.stats} />
          <DueToday due={dashboard.due} listRef={alignment.listRef} />
        </div>
        <div ref={alignment.sideRef} className="home-column home-side">
          <ResumeNotice />
          <MonthCalendar stats={data.stats} />
          <UpcomingReviews bars={dashboard.upcoming} />
          <StudyActivity activity={dashboard.activity} spacing={alignment.spacing} panelRef={alignment.heatRef} />
        </div>
      </div>
    </div>
  );
}
