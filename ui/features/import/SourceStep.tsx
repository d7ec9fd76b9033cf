// The source step: a tile per kind of file, each opening its file dialog, and
// the drop zone below them.
import { useEffect, useId, useRef, type RefObject } from "react";
import { ArchiveRestore, ArrowRight, CircleAlert, GalleryVerticalEnd, Sheet, Upload, type LucideIcon } from "lucide-react";
import { Spinner } from "../../kit/Spinner";
import { IMPORT_TILES, type ImportKind } from "../../model/transfer";

const TILE_ICONS: Record<ImportKind, LucideIcon> = { kivora: ArchiveRestore, anki: GalleryVerticalEnd, csv: Sheet };

export interface SourceStepProps {
  /** The tile whose reading is under way, "drop" for a dropped file, or null. */
  reading: ImportKind | "drop" | null;
  dropError: string;
  dragOver: boolean;
  onPick(kind: ImportKind): void;
  dropZoneRef: RefObject<HTMLDivElement | null>;
  /** Focus the first tile when shown (coming back with "Start over"). */
  focusFirst?: boolean;
}

export function SourceStep({ reading, dropError, dragOver, onPick, dropZoneRef, focusFirst = false }: SourceStepProps) {
  const id = useId();
  const tiles = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (focusFirst) tiles.current?.querySelector("button")?.focus({ preventScroll: true });
  }, [focusFirst]);
  return (
    <div className="import-source">
      <div ref={tiles} className="import-tiles">
        {IMPORT_TILES.map(({ kind, label, hint }) => {
          const Icon = TILE_ICONS[kind];
          return (
            <button
              key={kind}
              type="button"
              className="import-tile"
              data-kind={kind}
              disabled={reading !== null}
              aria-busy={reading === kind}
              aria-labelledby={`${id}-${kind}`}
              aria-describedby={`${id}-${kind}-hint`}
              onClick={() => onPick(kind)}
            >
              <span className="import-tile-icon" aria-hidden="true">
                {reading === kind ? <Spinner size={22} /> : <Icon size={22} strokeWidth={1.9} />}
              </span>
              <ArrowRight className="import-tile-arrow" size={18} aria-hidden="true" />
              <span id={`${id}-${kind}`} className="import-tile-label">
                {label}
              </span>
              <span id={`${id}-${kind}-hint`} className="import-tile-hint">
                {hint}
              </span>
            </button>
          );
        })}
      </div>

      <div ref={dropZoneRef} className="import-drop" data-drag-over={dragOver} aria-busy={reading === "drop"}>
        <span className="import-drop-icon" aria-hidden="true">
          {reading === "drop" ? <Spinner size={22} /> : <Upload size={22} strokeWidth={1.9} />}
        </span>
        <p className="import-drop-title">Or drag a file here</p>
        <p className="import-drop-kinds">.kivora, .apkg, .csv, or .tsv</p>
        <p className="import-drop-error" role="status" aria-live="polite">
          {dropError && (
            <>
              <CircleAlert size={14} aria-hidden="true" />
              {dropError}
            </>
          )}
        </p>
      </div>
    </div>
  );
}
