// Statistics: the history turned into figures and charts over a chosen range.
import { ChartColumn } from "lucide-react";
import type { Destination } from "../../kit/destinations";
import { StatsScreen } from "./StatsScreen";

export const statsDestination: Destination = {
  screen: "screen-stats",
  component: StatsScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Stats", icon: ChartColumn },
  palette: { label: "Go to Stats", icon: ChartColumn },
};

export { StatsScreen };
