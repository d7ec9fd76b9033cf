// Writing the document to the data file. This is the only caller of
// `write_data`. Saves coalesce: a newer document replaces one that has not
// been sent yet, and at most one write is in flight, so the host receives the
// documents in the order they were made and the file ends with the newest.
// Serialising a large document takes a while, so it waits until the frame
// that shows the change has been painted.
import { invoke } from "../platform/native";
import type { AppData } from "../model/types";

export type HostCall = (command: string, args: Record<string, unknown>) => Promise<unknown>;
/** Runs `task` later; the returned function cancels it. */
export type Scheduler = (task: () => void) => () => void;

/** A hidden page paints no frames: save after this long even without one. */
const NO_FRAME_DELAY_MS = 500;

/**
 * Runs `task` in a macrotask after the next animation frame, so that the
 * frame showing a change is painted before the work starts. Without
 * `requestAnimationFrame` (node, workers) it runs in the next macrotask.
 */
export const afterNextPaint: Scheduler = (task) => {
  const timers: Array<ReturnType<typeof setTimeout>> = [];
  let frame: number | undefined;
  let done = false;
  const cancel = () => {
    done = true;
    timers.forEach(clearTimeout);
    if (frame !== undefined) cancelAnimationFrame(frame);
  };
  const runOnce = () => {
    if (done) return;
    cancel();
    task();
  };
  if (typeof requestAnimationFrame !== "function") {
    timers.push(setTimeout(runOnce, 0));
    return cancel;
  }
  frame = requestAnimationFrame(() => {
    frame = undefined;
    timers.push(setTimeout(runOnce, 0));
  });
  timers.push(setTimeout(runOnce, NO_FRAME_DELAY_MS));
  return cancel;
};

export interface PersistenceOptions {
  /** The host's command call; the bridge's `invoke` by default. */
  call?: HostCall;
  /** When queued saves start; `afterNextPaint` by default. */
  schedule?: Scheduler;
  /** Where `pagehide` and `beforeunload` arrive; the window when there is one. */
  closing?: EventTarget | null;
}

export interface Persistence {
  /** Queues the document for writing; returns at once. */
  save(data: AppData): void;
  /** Writes the document now (or after the write in flight) and resolves once the
   *  host has answered. Never rejects: a failed write leaves the document in memory. */
  saveNow(data: AppData): Promise<void>;
  /** Sends the queued document at once, without waiting for the frame or the write in
   *  flight: the window is closing and no later turn may come. */
  flush(): void;
  /** Forgets the queued document, so that it is never written. */
  discard(): void;
  /** Sends what is queued at once and resolves when every write has been answered. */
  drain(): Promise<void>;
  /** Forgets the queued document, waits for the write in flight, then deletes the data
   *  file. The host's answer: true when it removed the file, false otherwise. */
  remove(): Promise<boolean>;
}

function defaultClosingTarget(): EventTarget | null {
  return typeof window !== "undefined" && typeof window.addEventListener === "function" ? window : null;
}

export function createPersistence(options: PersistenceOptions = {}): Persistence {
  const call: HostCall = options.call ?? ((command, args) => invoke(command, args));
  const schedule = options.schedule ?? afterNextPaint;
  let queued: AppData | null = null;
  let inFlight: Promise<void> | null = null;
  let cancelScheduled: (() => void) | null = null;

  const unschedule = () => {
    cancelScheduled?.();
    cancelScheduled = null;
  };

  const scheduleSend = () => {
    if (cancelScheduled || inFlight || !queued) return;
    cancelScheduled = schedule(() => {
      cancelScheduled = null;
      if (!inFlight && queued) void send();
    });
  };

  // Serialises and sends the queued document; the call reaches the host before this returns.
  const send = (): Promise<void> => {
    unschedule();
    const data = queued;
    queued = null;
    if (!data) return Promise.resolve();
    let text: string;
    try {
      text = JSON.stringify(data);
    } catch (error) {
      console.warn("[store] the document could not be serialised:", error);
      return Promise.resolve();
    }
    const flight: Promise<void> = new Promise<unknown>((resolve) => resolve(call("write_data", { data: text })))
      .then(
        (written) => {
          if (written === false) console.warn("[store] the data file was not written");
        },
        (error: unknown) => console.warn("[store] save failed:", error),
      )
      .finally(() => {
        if (inFlight === flight) inFlight = null;
        scheduleSend();
      });
    inFlight = flight;
    return flight;
  };

  const drain = async (): Promise<void> => {
    while (inFlight || queued) {
      if (inFlight) await inFlight;
      else await send();
    }
  };

  const persistence: Persistence = {
    save(data) {
      queued = data;
      scheduleSend();
    },
    saveNow(data) {
      queued = data;
      return drain();
    },
    flush() {
      if (queued) void send();
    },
    discard() {
      queued = null;
      unschedule();
    },
    drain,
    async remove() {
      // Saves queued meanwhile are dropped rather than sent: the deletion must come
      // after every write the host receives, or it would bring the file back.
      while (inFlight) await inFlight;
      persistence.discard();
      try {
        return (await call("delete_data", {})) === true;
      } catch (error) {
        console.warn("[store] delete_data failed:", error);
        return false;
      }
    },
  };

  const closing = options.closing === undefined ? defaultClosingTarget() : options.closing;
  closing?.addEventListener("pagehide", persistence.flush);
  closing?.addEventListener("beforeunload", persistence.flush);
  return persistence;
}
