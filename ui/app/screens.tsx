// The screen table: which component draws each screen id, whether it runs in
// an error guard and whether it scrolls. A screen plugs in with one line here.
import type { ComponentType } from "react";
import {
  ChartColumn,
  CircleCheck,
  GraduationCap,
  House,
  Layers,
  Settings,
  Sparkles,
  Upload,
} from "lucide-react";
import type { ScreenId } from "../model/types";
import { placeholderScreen } from "./ScreenPlaceholder";
import { AuthScreen } from "../features/account/sign-in/AuthScreen";
import { ProfileScreen } from "../features/account/profile/ProfileScreen";
// eslint-disable-next-line kivora/layers -- reaches the decks feature through its index once that gathers the screens
import { DeckScreen } from "../features/decks/deck";

export interface ScreenEntry {
  component: ComponentType;
  /** Screens other than splash and sign-in run inside an error guard. */
  guarded: boolean;
  /** Every screen scrolls vertically except the study screen. */
  scrolls: boolean;
}

const screen = (component: ComponentType, options: Partial<Omit<ScreenEntry, "component">> = {}): ScreenEntry => ({
  component,
  guarded: options.guarded ?? true,
  scrolls: options.scrolls ?? true,
});

export const SCREENS: Partial<Record<ScreenId, ScreenEntry>> = {
  "screen-auth": screen(AuthScreen, { guarded: false }),
  "screen-home": screen(placeholderScreen({ title: "Home", subtitle: "Your day at a glance.", icon: House })),
  "screen-decks": screen(placeholderScreen({ title: "Decks", subtitle: "All your decks in one place.", icon: Layers })),
  "screen-deck": screen(DeckScreen),
  "screen-stats": screen(placeholderScreen({ title: "Stats", subtitle: "How your studying is going.", icon: ChartColumn })),
  "screen-study": screen(placeholderScreen({ title: "Study", subtitle: "One card at a time.", icon: GraduationCap }), {
    scrolls: false,
  }),
  "screen-complete": screen(placeholderScreen({ title: "Results", subtitle: "How the session went.", icon: CircleCheck })),
  "screen-settings": screen(placeholderScreen({ title: "Settings", subtitle: "Make Kivora yours.", icon: Settings })),
  "screen-import": screen(placeholderScreen({ title: "Import", subtitle: "Bring cards in from files.", icon: Upload })),
  "screen-profile": screen(ProfileScreen),
  "screen-create": screen(placeholderScreen({ title: "Create", subtitle: "Generate cards from your notes.", icon: Sparkles })),
};
