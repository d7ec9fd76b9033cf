// Hands a text to the web view as a file download. Browser mode keeps the
// browser's own download, which tells the page nothing, so it counts as done
// once handed over. The desktop window saves the file itself and reports how it
// ended (`download-finished` / `download-failed`, naming the blob address), so
// the page learns whether the file was written.
import { isDesktopWindow, listen, type Unlisten } from "./native";

export type DownloadResult = { ok: true; path?: string } | { ok: false; error: string };

/** How long the window may take to report a download before it counts as failed. */
export const DOWNLOAD_TIMEOUT_MS = 30_000;

/**
 * The file name to ask for: path separators and control characters become "_",
 * so both engines save the same name (one would keep only what follows a slash).
 */
export function downloadFileName(name: string): string {
  return name.replace(/[/\\\u0000-\u001f\u007f]/g, "_");
}

type Subscribe = (event: string, handler: (payload: unknown) => void) => Unlisten;

interface DownloadReport {
  url?: unknown;
  path?: unknown;
  error?: unknown;
}

function reportFor(url: string, payload: unknown): DownloadReport | undefined {
  if (typeof payload !== "object" || payload === null) return undefined;
  const report = payload as DownloadReport;
  return report.url === url ? report : undefined;
}

/**
 * Waits for the window's report on the download of `url`. Subscribes at once,
 * so call it before starting the download; gives up after `timeoutMs`.
 */
export function waitForDownloadReport(url: string, subscribe: Subscribe, timeoutMs: number): Promise<DownloadResult> {
  return new Promise((resolve) => {
    const stops: Unlisten[] = [];
    const finish = (result: DownloadResult) => {
      clearTimeout(timer);
      for (const stop of stops) stop();
      resolve(result);
    };
    const timer = setTimeout(() => finish({ ok: false, error: "The download did not finish in time" }), timeoutMs);
    stops.push(
      subscribe("download-finished", (payload) => {
        const report = reportFor(url, payload);
        if (report) finish({ ok: true, path: typeof report.path === "string" ? report.path : undefined });
      }),
      subscribe("download-failed", (payload) => {
        const report = reportFor(url, payload);
        if (report) finish({ ok: false, error: typeof report.error === "string" ? report.error : "The download failed" });
      }),
    );
  });
}

function clickDownload(url: string, fileName: string): void {
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/**
 * Downloads `text` as a file named `fileName` of type `mime`. In the window it
 * resolves once the file is written (with its path) or failed; elsewhere once
 * the download is handed to the browser.
 */
export async function downloadText(text: string, fileName: string, mime: string): Promise<DownloadResult> {
  const url = URL.createObjectURL(new Blob([text], { type: mime }));
  if (!isDesktopWindow()) {
    clickDownload(url, downloadFileName(fileName));
    // The browser reads the blob after the click returns: release it later.
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_TIMEOUT_MS);
    return { ok: true };
  }
  const report = waitForDownloadReport(url, listen, DOWNLOAD_TIMEOUT_MS);
  try {
    clickDownload(url, downloadFileName(fileName));
    return await report;
  } finally {
    URL.revokeObjectURL(url);
  }
}
