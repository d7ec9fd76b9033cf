// The back link above the deck screen.
import { ChevronLeft } from "lucide-react";
import { useAppStore } from "../store/store";

export function BackToDecks() {
  return (
    <button type="button" className="back-link" onClick={() => useAppStore.getState().navigateTo("screen-decks")}>
      <ChevronLeft size={16} aria-hidden="true" />
      All decks
    </button>
  );
}
