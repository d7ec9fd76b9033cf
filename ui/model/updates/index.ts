// Updates: the check's answer, the dialog's states, the download's progress and the texts.
export * from "./dialog";
export * from "./progress";
export * from "./record";
export * from "./texts";
