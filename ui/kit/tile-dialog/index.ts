export { TileDialog, type Tile, type TileDialogProps, type TileTone } from "./TileDialog";
