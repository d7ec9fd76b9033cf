// The card editors: the deck screen's editor panel and the "Edit card" dialog a study session opens.
export { CardFields, type CardFieldsProps, type EditorVariant } from "./CardFields";
export { DeckCardEditor, type DeckCardEditorProps } from "./DeckCardEditor";
export { EditCardDialog, type EditCardDialogProps } from "./EditCardDialog";
export { pickImage } from "./pick-image";
