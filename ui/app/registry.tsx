// The registry of destinations and commands. Every screen is declared here once,
// with its rail button, palette entry and navigation key, and so is every
// palette command; the side rail, the palette, the global keys and the
// shortcuts dialog are derived from it. A built feature's declarations come
// from its index.ts; the screens of features not built yet stand here as
// placeholders until their feature lands.
import {
  Download,
  Eye,
  FileUp,
  Play,
  Plus,
  SunMoon,
} from "lucide-react";
import { profileDestination, signInDestination } from "../features/account";
import { recoveryDestination } from "../features/backups";
import { createDestination } from "../features/create";
import { decksDestinations } from "../features/decks";
import { ExportAllDialog, exportAllDecksAsFiles, ExportDeckDialog } from "../features/export";
import { homeDestination as home } from "../features/home";
import { importDestination } from "../features/import";
import { statsDestination as stats } from "../features/stats";
import { completeDestination as complete, studyDeck, studyDestination as study } from "../features/study";
import { settingsDestination as settings } from "../features/settings";
import type { Command, DeckCommand, Destination } from "../kit/destinations";
import { toggledTheme } from "../kit/theme";
import type { ScreenId } from "../model/types";
import { useAppStore } from "../store/store";
import { AiLogo } from "./AiLogo";
import { BackToDecks } from "./BackToDecks";

export interface Registry {
  /** In the order the rail and the palette list them. */
  destinations: readonly Destination[];
  /** The palette's commands, after the destinations. */
  commands: readonly Command[];
  /** The palette's entries for every deck, after the commands. */
  deckCommands: readonly DeckCommand[];
}

const store = () => useAppStore.getState();

const { decks, deck: deckScreen } = decksDestinations({ exportDeck: ExportDeckDialog, exportAll: ExportAllDialog });
const deck: Destination = { ...deckScreen, above: BackToDecks };

const create: Destination = { ...createDestination, rail: { label: "Create", icon: AiLogo } };

const importCards: Destination = importDestination;

const commands: Command[] = [
  { id: "new-deck", label: "New deck", icon: Plus, needsUser: true, run: () => store().setNewDeckModalOpen(true) },
  { id: "import-cards", label: "Import cards", icon: FileUp, needsUser: true, run: () => store().navigateTo("screen-import") },
  {
    id: "toggle-theme",
    label: "Toggle theme",
    icon: SunMoon,
    needsUser: false,
    run: () => store().updateSettings({ theme: toggledTheme(store().appData?.settings.theme) }),
  },
  {
    id: "export-decks",
    label: "Export all decks",
    icon: Download,
    needsUser: true,
    run: () => void exportAllDecksAsFiles(),
  },
];

const deckCommands: DeckCommand[] = [
  { id: "study", label: (name) => `Study ${name}`, mark: Play, needsUser: true, run: studyDeck },
  {
    id: "view",
    label: (name) => `View ${name}`,
    mark: Eye,
    needsUser: true,
    run: (deckId) => {
      store().setCurrentDeckId(deckId);
      store().navigateTo("screen-deck");
    },
  },
];

export const REGISTRY: Registry = {
  destinations: [signInDestination, home, decks, deck, stats, create, importCards, settings, profileDestination, study, complete, recoveryDestination],
  commands,
  deckCommands,
};

/** The destination showing `screen`, if any. */
export function destinationOf(screen: ScreenId | string, registry: Registry = REGISTRY): Destination | undefined {
  return registry.destinations.find((destination) => destination.screen === screen);
}
