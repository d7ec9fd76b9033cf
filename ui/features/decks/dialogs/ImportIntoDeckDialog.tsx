// The deck screen's import dialog: a Kivora file, an Anki package or a
// spreadsheet, whose cards all go straight into the deck with no preview.
// Choosing a source closes the dialog; the import runs on after it.
import { FileArchive, FileSpreadsheet, Layers } from "lucide-react";
import { TileDialog, type Tile, type TileTone } from "../../../kit/tile-dialog";
import { IMPORT_TILES, type ImportKind } from "../../../model/transfer";
import type { Deck } from "../../../model/types";
import { importFileIntoDeck } from "./import-into-deck";

const LOOK: Record<ImportKind, { icon: Tile<ImportKind>["icon"]; tone: TileTone }> = {
  kivora: { icon: FileArchive, tone: "violet" },
  anki: { icon: Layers, tone: "blue" },
  csv: { icon: FileSpreadsheet, tone: "teal" },
};

const TILES: readonly Tile<ImportKind>[] = IMPORT_TILES.map((tile) => ({ id: tile.kind, label: tile.label, hint: tile.hint, ...LOOK[tile.kind] }));

export function ImportIntoDeckDialog({ deck, onClose }: { deck: Deck; onClose(): void }) {
  const choose = (kind: ImportKind) => {
    onClose();
    void importFileIntoDeck(deck.id, kind);
  };
  return <TileDialog eyebrow="Import" title={`Import into "${deck.name}"`} tiles={TILES} onChoose={choose} onClose={onClose} />;
}
