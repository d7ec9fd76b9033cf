// Reading a chosen PDF into the base64 text the generation request carries.
import { dataUrlPayload, GENERATION_MESSAGES, pdfTooLarge, type AttachedPdf } from "../../model/generation";

export type PdfReading = { ok: true; pdf: AttachedPdf } | { ok: false; message: string };

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ""));
    reader.onerror = () => reject(reader.error ?? new Error("The file could not be read"));
    reader.readAsDataURL(file);
  });
}

/** The file's name and base64 data, or the message of a file that is refused or unreadable. */
export async function readPdf(file: File): Promise<PdfReading> {
  if (pdfTooLarge(file.size)) return { ok: false, message: GENERATION_MESSAGES.pdfTooLarge };
  try {
    return { ok: true, pdf: { name: file.name, data: dataUrlPayload(await readAsDataUrl(file)) } };
  } catch (error) {
    console.warn("[create] PDF not read:", error);
    return { ok: false, message: "Could not read the PDF" };
  }
}
