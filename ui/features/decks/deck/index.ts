// The deck screen and the types of the dialogs other features plug into it.
export { DeckScreen, type DeckDialogComponent, type DeckScreenSlots } from "./DeckScreen";
