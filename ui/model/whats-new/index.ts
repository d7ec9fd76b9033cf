// The change log and the rules of the what's-new dialog.
export * from "./change-log";
export * from "./release-notes";
