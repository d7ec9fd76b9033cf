// Import and export: what a chosen or dropped file becomes, the import screen's
// review and add, the deck screen's import, and the export files.
export * from "./add";
export * from "./deck-import";
export * from "./drop";
export * from "./export";
export * from "./review";
export * from "./sources";
export * from "./texts";
