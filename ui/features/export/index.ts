// Export: the export dialog for one deck or every deck, and the palette's
// export of every deck as Kivora files.
export { ExportAllDialog, ExportDeckDialog, ExportDialog, type ExportDialogProps } from "./ExportDialog";
export { exportAllDecksAsFiles } from "./run-export";
