// File formats of import and export: delimited text (CSV/TSV) in both directions
// and Kivora deck files.
export * from "./deck-file";
export * from "./delimited-cards";
export * from "./delimited-read";
export * from "./delimited-write";
export * from "./export-columns";
export * from "./file-names";
