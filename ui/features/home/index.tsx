// Home: the dashboard a signed-in user lands on.
import { House } from "lucide-react";
import type { Destination } from "../../kit/destinations";
import { HomeScreen } from "./HomeScreen";

export const homeDestination: Destination = {
  screen: "screen-home",
  component: HomeScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Home", icon: House },
  palette: { label: "Go to Home", icon: House },
  navigationKey: { key: "h", action: "Home" },
};

export { HomeScreen };
