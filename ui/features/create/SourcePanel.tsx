// The source of a generation: pasted notes, or one PDF chosen with "Upload PDF",
// which empties and disables the notes while it is attached.
import { useId, useRef } from "react";
import { FileText, Upload, X } from "lucide-react";
import type { AttachedPdf } from "../../model/generation";
import { useAppStore } from "../../store/store";
import { readPdf } from "./read-pdf";

export interface SourcePanelProps {
  notes: string;
  onNotes(notes: string): void;
  pdf: AttachedPdf | null;
  onPdf(pdf: AttachedPdf | null): void;
}

export function SourcePanel({ notes, onNotes, pdf, onPdf }: SourcePanelProps) {
  const id = useId();
  const chooser = useRef<HTMLInputElement>(null);
  const upload = useRef<HTMLButtonElement>(null);
  const remove = useRef<HTMLButtonElement>(null);

  const chosen = async (file: File | undefined) => {
    if (!file) return;
    const reading = await readPdf(file);
    if (!reading.ok) {
      useAppStore.getState().showToast(reading.message);
      return;
    }
    onNotes("");
    onPdf(reading.pdf);
    requestAnimationFrame(() => remove.current?.focus({ preventScroll: true }));
  };

  return (
    <section className="gen-panel gen-source" aria-labelledby={`${id}-title`}>
      <header className="gen-panel-head">
        <h2 id={`${id}-title`} className="gen-panel-title">
          Notes
        </h2>
        {pdf ? (
          <div className="gen-pdf-chip">
            <FileText size={15} aria-hidden="true" />
            <span className="gen-pdf-name" title={pdf.name}>
              {pdf.name}
            </span>
            <button
              ref={remove}
              type="button"
              className="gen-pdf-remove"
              aria-label="Remove PDF"
              title="Remove PDF"
              onClick={() => {
                onPdf(null);
                requestAnimationFrame(() => upload.current?.focus({ preventScroll: true }));
              }}
            >
              <X size={14} strokeWidth={2.4} aria-hidden="true" />
            </button>
          </div>
        ) : (
          <button ref={upload} type="button" className="btn btn-ghost btn-small gen-upload" onClick={() => chooser.current?.click()}>
            <Upload size={15} aria-hidden="true" />
            Upload PDF
          </button>
        )}
        <input
          ref={chooser}
          type="file"
          accept=".pdf"
          hidden
          tabIndex={-1}
          onChange={(event) => {
            const file = event.currentTarget.files?.[0];
            // Reset, so that the same file can be chosen again.
            event.currentTarget.value = "";
            void chosen(file);
          }}
        />
      </header>
      <textarea
        className="gen-notes"
        aria-label="Notes"
        placeholder="Paste your notes here..."
        value={notes}
        disabled={pdf !== null}
        spellCheck={false}
        onChange={(event) => onNotes(event.target.value)}
      />
      <p className="gen-source-hint">
        {pdf ? "The PDF's text is used instead of notes. Remove it to type notes again." : "Headings, lists and “Term: definition” lines make the best cards."}
      </p>
    </section>
  );
}
