// Decks: the decks screen's list, the deck screen's card list, copies, merges and edits.
export * from "./card-actions";
export * from "./card-filter";
export * from "./card-save";
export * from "./document";
export * from "./duplicate";
export * from "./edit";
export * from "./merge";
export * from "./picker";
export * from "./preview";
export * from "./relative-time";
export * from "./sort";
export * from "./texts";
