// The deck screen and the pieces other screens reuse: the deck picker and the escape-key layering.
export { DeckScreen, type DeckDialogComponent, type DeckScreenSlots } from "./DeckScreen";
export { DeckPicker, type DeckPickerProps } from "./DeckPicker";
export { useEscape } from "./use-escape";
