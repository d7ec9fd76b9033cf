// Where features built elsewhere plug into the root. Each entry is one line to
// change when its feature lands; until then the root does what it can alone.
import { handleDeepLink } from "../features/account/deep-link";
import type { Deck } from "../model/types";

export interface RootIntegrations {
  /** The palette's "Study <deck>" entry: start a session on the deck. */
  startStudy: (deckId: string) => void;
  /** The palette's "Export all decks" with at least one deck: one deck file per deck. */
  exportAllDecks: (decks: Deck[]) => void;
  /** Handles a `kivora://` address that arrived through the "deep-link" event. */
  handleDeepLink: (url: string) => void;
}

export const rootIntegrations: RootIntegrations = {
  startStudy: () => undefined,
  exportAllDecks: () => undefined,
  handleDeepLink: (url) => void handleDeepLink(url),
};
