// The export dialog, for one deck or for every deck: a Kivora file, CSV or
// TSV. Choosing a format closes the dialog and starts the export.
import { FileArchive, FileSpreadsheet, Sheet } from "lucide-react";
import type { ComponentType } from "react";
import { TileDialog, type Tile, type TileTone } from "../../kit/tile-dialog";
import type { ExportKind } from "../../model/formats";
import { EXPORT_TILES, exportDialogTitle } from "../../model/transfer";
import type { Deck } from "../../model/types";
import { exportEveryDeck, exportOneDeck } from "./run-export";

const LOOK: Record<ExportKind, { icon: Tile<ExportKind>["icon"]; tone: TileTone }> = {
  kivora: { icon: FileArchive, tone: "violet" },
  csv: { icon: FileSpreadsheet, tone: "teal" },
  tsv: { icon: Sheet, tone: "gold" },
};

const TILES: readonly Tile<ExportKind>[] = EXPORT_TILES.map((tile) => ({ id: tile.kind, label: tile.label, hint: tile.hint, ...LOOK[tile.kind] }));

export interface ExportDialogProps {
  /** The deck to export, or null for every deck. */
  deck: Pick<Deck, "id" | "name"> | null;
  onClose(): void;
}

export function ExportDialog({ deck, onClose }: ExportDialogProps) {
  const choose = (kind: ExportKind) => {
    onClose();
    void (deck ? exportOneDeck(deck.id, kind) : exportEveryDeck(kind));
  };
  return <TileDialog eyebrow="Export" title={exportDialogTitle(deck?.name ?? null)} tiles={TILES} onChoose={choose} onClose={onClose} />;
}

/** The deck screen's "Export". */
export const ExportDeckDialog: ComponentType<{ deck: Deck; onClose(): void }> = ({ deck, onClose }) => <ExportDialog deck={deck} onClose={onClose} />;

/** The decks screen's "Export all". */
export const ExportAllDialog: ComponentType<{ onClose(): void }> = ({ onClose }) => <ExportDialog deck={null} onClose={onClose} />;
