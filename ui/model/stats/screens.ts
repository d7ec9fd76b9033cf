// Every figure of the statistics screen and of the dashboard's panels, in one
// call each, for the screens to draw.
import type { AppData, StatsRange } from "../types";
import { accuracyRing, type AccuracyRing } from "./accuracy-ring";
import { answerBreakdown, type AnswerBreakdown } from "./answer-breakdown";
import { dashboardStatCells, type DashboardCells } from "./dashboard-cells";
import { dueToday, type DueToday } from "./due-today";
import { shortDate, type DateFormatter } from "./format";
import { studyActivity, type StudyActivity } from "./heat-map";
import { historyOf } from "./history";
import { levelBar, type LevelBar } from "./level-bar";
import { rangeTotals, statsRangeOf } from "./range";
import { reviewsPerDay, type ReviewsChart } from "./reviews-chart";
import type { StatCell } from "./stat-cell";
import { strongestDecks, type StrongestDecks } from "./strongest-decks";
import { summaryCells } from "./summary";
import { todaysReview, type TodaysReview } from "./todays-review";
import { upcomingReviews, type UpcomingBar } from "./upcoming";

/** Titles of the two screens. */
export const STATISTICS_TITLE = "Statistics";
export const DASHBOARD_TITLE = "Dashboard";

/** Every panel of the statistics screen. */
export interface StatisticsScreen {
  /** The stored range, "30d" when unset. */
  range: StatsRange;
  cells: StatCell[];
  reviews: ReviewsChart;
  accuracy: AccuracyRing;
  strongest: StrongestDecks;
  breakdown: AnswerBreakdown;
}

/** The statistics screen for the stored `statsRange`. */
export function statisticsScreen(data: AppData, now: Date, formatDate: DateFormatter = shortDate): StatisticsScreen {
  const range = statsRangeOf(data.settings);
  const history = historyOf(data.stats);
  return {
    range,
    cells: summaryCells(data, range, now),
    reviews: reviewsPerDay(history, range, now, formatDate),
    accuracy: accuracyRing(rangeTotals(history, range, now)),
    strongest: strongestDecks(data.decks, range, now),
    breakdown: answerBreakdown(data.decks, range, now),
  };
}

/** The dashboard's panels but the calendar. */
export interface HomeDashboard {
  level: LevelBar;
  review: TodaysReview;
  stats: DashboardCells;
  due: DueToday;
  upcoming: UpcomingBar[];
  activity: StudyActivity;
}

/** The dashboard's panels except the month calendar, whose month the screen chooses (`monthCalendar`). */
export function homeDashboard(data: AppData, now: Date, formatDate: DateFormatter = shortDate): HomeDashboard {
  return {
    level: levelBar(data.stats?.totalXp),
    review: todaysReview(data, now),
    stats: dashboardStatCells(data, now),
    due: dueToday(data.decks, now),
    upcoming: upcomingReviews(data.decks, now),
    activity: studyActivity(data.stats, now, formatDate),
  };
}
