// Files dragged onto the import screen's drop zone. In the window the host
// reports the drag with its own events (positions in physical pixels, the
// dropped files by path); in browser mode the page's own drag and drop hands
// over File objects. Either way only a drop inside the zone counts, and only
// its first file.
import { useEffect, useRef, type RefObject } from "react";
import { isInDropZone } from "../../model/transfer";
import { isDesktopWindow, listen } from "../../platform/native";

export interface FileDragHandlers {
  /** Whether a dragged file is over the zone now. */
  onOver(over: boolean): void;
  onDropPath(path: string): void;
  onDropFile(file: File): void;
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

/** The position of a host drag event, in physical pixels. */
function eventPosition(payload: unknown): { x: number; y: number } | null {
  const position = isObject(payload) ? payload.position : undefined;
  if (!isObject(position) || typeof position.x !== "number" || typeof position.y !== "number") return null;
  return { x: position.x, y: position.y };
}

function firstPath(payload: unknown): string | null {
  const paths = isObject(payload) ? payload.paths : undefined;
  return Array.isArray(paths) && typeof paths[0] === "string" ? paths[0] : null;
}

const carriesFiles = (event: DragEvent): boolean => event.dataTransfer?.types.includes("Files") ?? false;

/**
 * Listens while the screen is shown; drags count only while `accepting` (the
 * source step). The handlers may change between renders.
 */
export function useFileDrag(zone: RefObject<HTMLElement | null>, accepting: boolean, handlers: FileDragHandlers): void {
  const latest = useRef({ handlers, accepting });
  useEffect(() => {
    latest.current = { handlers, accepting };
  });

  useEffect(() => {
    const inZone = (x: number, y: number, ratio: number) => {
      const element = zone.current;
      return latest.current.accepting && element !== null && isInDropZone(element.getBoundingClientRect(), x, y, ratio);
    };
    const hostPointIn = (payload: unknown) => {
      const position = eventPosition(payload);
      return position !== null && inZone(position.x, position.y, window.devicePixelRatio);
    };
    const over = (inside: boolean) => latest.current.handlers.onOver(inside);

    const unlisten = [
      listen("drag-enter", (payload) => over(hostPointIn(payload))),
      listen("drag-over", (payload) => over(hostPointIn(payload))),
      listen("drag-leave", () => over(false)),
      listen("drag-drop", (payload) => {
        over(false);
        const path = firstPath(payload);
        if (path !== null && hostPointIn(payload)) latest.current.handlers.onDropPath(path);
      }),
    ];

    // The window takes file drags away from the page. In browser mode the page
    // claims every file drag while the screen is shown, even where it takes no
    // file, or a file let go beside the zone would replace the page.
    if (isDesktopWindow()) return () => unlisten.forEach((stop) => stop());
    const onDragOver = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      const inside = inZone(event.clientX, event.clientY, 1);
      if (event.dataTransfer) event.dataTransfer.dropEffect = inside ? "copy" : "none";
      over(inside);
    };
    const onDragLeave = (event: DragEvent) => {
      if (carriesFiles(event) && event.relatedTarget === null) over(false);
    };
    const onDrop = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      over(false);
      const file = event.dataTransfer?.files[0];
      if (file && inZone(event.clientX, event.clientY, 1)) latest.current.handlers.onDropFile(file);
    };
    const pageEvents = [
      ["dragenter", onDragOver],
      ["dragover", onDragOver],
      ["dragleave", onDragLeave],
      ["drop", onDrop],
    ] as const;
    for (const [type, listener] of pageEvents) window.addEventListener(type, listener);
    return () => {
      unlisten.forEach((stop) => stop());
      for (const [type, listener] of pageEvents) window.removeEventListener(type, listener);
    };
  }, [zone]);
}
