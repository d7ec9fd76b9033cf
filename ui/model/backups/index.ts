// The automatic backups as the interface shows them: the host's list read
// defensively, and the texts of the settings row and of the recovery screen.
export * from "./records";
export * from "./texts";
