// The study views: the card on the study screen, and the rows of its shortcuts popover.
export { StudyCardView, type StudyCardViewProps } from "./StudyCardView";
export { ShortcutsList } from "./ShortcutsList";
