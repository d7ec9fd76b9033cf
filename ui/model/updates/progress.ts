// The download's progress as the host reports it, folded into the figure the
// dialog shows.

/** One message of the host's progress channel. */
export type ProgressMessage =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface DownloadProgress {
  /** The size announced by "Started"; 0 when it is unknown. */
  total: number;
  received: number;
  /** 0 to 100; stays where it is while the size is unknown. */
  percent: number;
}

export const NO_PROGRESS: DownloadProgress = { total: 0, received: 0, percent: 0 };

const isCount = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value) && value >= 0;

/** Reads one event payload of the progress channel; null when it is none of the three. */
export function readProgressMessage(payload: unknown): ProgressMessage | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { event, data } = payload as { event?: unknown; data?: unknown };
  const fields = typeof data === "object" && data !== null ? (data as Record<string, unknown>) : {};
  switch (event) {
    case "Started":
      return { event, data: isCount(fields.contentLength) ? { contentLength: fields.contentLength } : {} };
    case "Progress":
      return isCount(fields.chunkLength) ? { event, data: { chunkLength: fields.chunkLength } } : null;
    case "Finished":
      return { event };
    default:
      return null;
  }
}

export function foldProgress(progress: DownloadProgress, message: ProgressMessage): DownloadProgress {
  switch (message.event) {
    case "Started":
      return { ...progress, total: message.data.contentLength ?? 0 };
    case "Progress": {
      const received = progress.received + message.data.chunkLength;
      const percent = progress.total > 0 ? Math.min(100, Math.round((100 * received) / progress.total)) : progress.percent;
      return { ...progress, received, percent };
    }
    case "Finished":
      return { ...progress, percent: 100 };
  }
}
