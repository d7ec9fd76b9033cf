// Hands an export's files to the download one after another and says how it
// went: the export's own message once every file is written, or why the first
// failed download failed (the files after it are not attempted).
import type { ExportPlan } from "../../model/transfer";
import type { DownloadResult } from "../../platform/download";

export interface DeliverOptions {
  download(text: string, fileName: string, mime: string): Promise<DownloadResult>;
  toast(message: string): void;
}

/** The message of a download that could not be written. */
export const exportFailed = (reason: string): string => `Export failed: ${reason}`;

const reasonOf = (error: unknown): string => (error instanceof Error && error.message ? error.message : "the download failed");

export async function deliverExport(plan: ExportPlan, { download, toast }: DeliverOptions): Promise<void> {
  for (const file of plan.files) {
    let result: DownloadResult;
    try {
      result = await download(file.text, file.fileName, file.mime);
    } catch (error) {
      result = { ok: false, error: reasonOf(error) };
    }
    if (!result.ok) {
      console.error(`[export] ${file.fileName} was not written:`, result.error);
      toast(exportFailed(result.error));
      return;
    }
  }
  toast(plan.toast);
}
