// The settings screen's rows, the values they show, and its data, help and footer texts.
export * from "./rows";
export * from "./texts";
