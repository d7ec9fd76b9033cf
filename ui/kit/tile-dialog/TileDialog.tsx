// A dialog that offers a few choices as tiles, each an icon, a label and a
// hint. Choosing a tile hands its id back; the backdrop and the close button
// close the dialog without a choice. The arrow keys move between the tiles.
import { useId, type KeyboardEvent } from "react";
import { ChevronRight, X, type LucideIcon } from "lucide-react";
import { IconButton } from "../Button";
import { Dialog } from "../Dialog";
import "./tile-dialog.css";

/** The category colours a tile's icon can take. */
export type TileTone = "blue" | "teal" | "gold" | "violet" | "green" | "pink";

export interface Tile<Id extends string> {
  id: Id;
  label: string;
  hint: string;
  icon: LucideIcon;
  tone: TileTone;
}

export interface TileDialogProps<Id extends string> {
  eyebrow: string;
  title: string;
  tiles: readonly Tile<Id>[];
  onChoose(id: Id): void;
  onClose(): void;
}

function moveFocus(event: KeyboardEvent<HTMLUListElement>): void {
  const step = event.key === "ArrowDown" || event.key === "ArrowRight" ? 1 : event.key === "ArrowUp" || event.key === "ArrowLeft" ? -1 : 0;
  if (step === 0) return;
  const tiles = [...event.currentTarget.querySelectorAll<HTMLButtonElement>(".tile-dialog-tile")];
  const index = tiles.findIndex((tile) => tile === document.activeElement);
  event.preventDefault();
  // WebKit does not mark a focus moved by script as visible: the list marks it itself.
  event.currentTarget.dataset.keyboard = "true";
  tiles[(index + step + tiles.length) % tiles.length]?.focus();
}

export function TileDialog<Id extends string>({ eyebrow, title, tiles, onChoose, onClose }: TileDialogProps<Id>) {
  const idPrefix = useId();
  return (
    <Dialog label={title} onClose={onClose} className="tile-dialog">
      <header className="dialog-header tile-dialog-header">
        <div className="tile-dialog-heading">
          <p className="tile-dialog-eyebrow">{eyebrow}</p>
          <h2 className="dialog-title tile-dialog-title">{title}</h2>
        </div>
        <IconButton label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>
      <ul className="tile-dialog-list" onKeyDown={moveFocus}>
        {tiles.map((tile, index) => {
          const Icon = tile.icon;
          // Named by its label alone, described by its hint.
          const labelId = `${idPrefix}-${tile.id}-label`;
          const hintId = `${idPrefix}-${tile.id}-hint`;
          return (
            <li key={tile.id}>
              <button
                type="button"
                className={`tile-dialog-tile tone-${tile.tone}`}
                aria-labelledby={labelId}
                aria-describedby={hintId}
                onClick={() => onChoose(tile.id)}
                data-autofocus={index === 0 ? true : undefined}
              >
                <span className="tile-dialog-icon" aria-hidden="true">
                  <Icon size={20} strokeWidth={1.9} />
                </span>
                <span className="tile-dialog-text">
                  <span id={labelId} className="tile-dialog-label">{tile.label}</span>
                  <span id={hintId} className="tile-dialog-hint">{tile.hint}</span>
                </span>
                <ChevronRight className="tile-dialog-chevron" size={17} aria-hidden="true" />
              </button>
            </li>
          );
        })}
      </ul>
    </Dialog>
  );
}
