// The settings feature: the settings screen as a destination.
import { Settings } from "lucide-react";
import type { Destination } from "../../kit/destinations";
import { SettingsScreen } from "./SettingsScreen";

export const settingsDestination: Destination = {
  screen: "screen-settings",
  component: SettingsScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Settings", icon: Settings },
  palette: { label: "Go to Settings", icon: Settings },
  navigationKey: { key: ",", action: "Settings" },
};

export { SettingsScreen };
