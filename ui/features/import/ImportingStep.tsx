// The pause between reading a file and reviewing its cards: what is being
// read, and a bar that fills over the step's length.
import type { CSSProperties } from "react";
import { FileSearch } from "lucide-react";
import { EXTRACTING_LABEL, IMPORTING_MS, readingLabel, type ImportSource } from "../../model/transfer";

export function ImportingStep({ source }: { source: ImportSource }) {
  return (
    <section className="import-importing" aria-live="polite">
      <span className="import-importing-icon" aria-hidden="true">
        <FileSearch size={26} strokeWidth={1.8} />
      </span>
      <h2 className="import-importing-title">{readingLabel(source)}</h2>
      <p className="import-importing-text">{EXTRACTING_LABEL}</p>
      <div className="import-progress" role="progressbar" aria-label={EXTRACTING_LABEL}>
        <div className="import-progress-fill" style={{ "--import-duration": `${IMPORTING_MS}ms` } as CSSProperties} />
      </div>
    </section>
  );
}
