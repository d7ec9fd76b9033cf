// Card content: types and labels, cloze markers, faces with math, validation and the editors' values.
export * from "./accuracy";
export * from "./cloze";
export * from "./correct-option";
export * from "./editor-values";
export * from "./faces";
export * from "./html";
export * from "./labels";
export * from "./markdown";
export * from "./math";
export * from "./status";
export * from "./tags";
export * from "./validate";
