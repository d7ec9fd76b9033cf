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

/** Listens while `enabled`; the handlers may change between renders. */
export function useFileDrag(zone: RefObject<HTMLElement | null>, enabled: boolean, handlers: FileDragHandlers): void {
  const latest = useRef(handlers);
  useEffect(() => {
    latest.current = handlers;
  });

  useEffect(() => {
    if (!enabled) return;
    const inZone = (x: number, y: number, ratio: number) => {
      const element = zone.current;
      return element !== null && isInDropZone(element.getBoundingClientRect(), x, y, ratio);
    };
    const hostPointIn = (payload: unknown) => {
      const position = eventPosition(payload);
      return position !== null && inZone(position.x, position.y, window.devicePixelRatio);
    };

    const unlisten = [
      listen("drag-enter", (payload) => latest.current.onOver(hostPointIn(payload))),
      listen("drag-over", (payload) => latest.current.onOver(hostPointIn(payload))),
      listen("drag-leave", () => latest.current.onOver(false)),
      listen("drag-drop", (payload) => {
        latest.current.onOver(false);
        const path = firstPath(payload);
        if (path !== null && hostPointIn(payload)) latest.current.onDropPath(path);
      }),
    ];

    // The window takes file drags away from the page; in browser mode the page
    // must claim them everywhere, or a file let go beside the zone would
    // replace the page.
    const pageDrag = !isDesktopWindow();
    const onDragOver = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      const over = inZone(event.clientX, event.clientY, 1);
      if (event.dataTransfer) event.dataTransfer.dropEffect = over ? "copy" : "none";
      latest.current.onOver(over);
    };
    const onDragLeave = (event: DragEvent) => {
      if (carriesFiles(event) && event.relatedTarget === null) latest.current.onOver(false);
    };
    const onDrop = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      latest.current.onOver(false);
      const file = event.dataTransfer?.files[0];
      if (file && inZone(event.clientX, event.clientY, 1)) latest.current.onDropFile(file);
    };
    if (pageDrag) {
      window.addEventListener("dragenter", onDragOver);
      window.addEventListener("dragover", onDragOver);
      window.addEventListener("dragleave", onDragLeave);
      window.addEventListener("drop", onDrop);
    }

    return () => {
      unlisten.forEach((stop) => stop());
      if (pageDrag) {
        window.removeEventListener("dragenter", onDragOver);
        window.removeEventListener("dragover", onDragOver);
        window.removeEventListener("dragleave", onDragLeave);
        window.removeEventListener("drop", onDrop);
      }
      latest.current.onOver(false);
    };
  }, [enabled, zone]);
}
