// Importing cards: the import screen, reached from the rail, the palette and Ctrl+I.
import { Upload } from "lucide-react";
import type { Destination } from "../../kit/destinations";
import { ImportScreen } from "./ImportScreen";

export const importDestination: Destination = {
  screen: "screen-import",
  component: ImportScreen,
  needsUser: true,
  withRail: true,
  rail: { label: "Import", icon: Upload },
  palette: { label: "Go to Import", icon: Upload },
  navigationKey: { key: "i", action: "Import" },
};

export { ImportScreen };
