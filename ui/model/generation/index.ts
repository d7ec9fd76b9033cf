// Card generation: the generated cards and their checks, the request made of
// the create screen's choices, the add into a deck, and the history's texts.
export * from "./add";
export * from "./generated-cards";
export * from "./history";
export * from "./request";
export * from "./texts";
