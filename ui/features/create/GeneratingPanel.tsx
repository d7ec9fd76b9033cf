// What the screen shows while the service works: the mark, a moving track and "Cancel".
import { useEffect, useRef } from "react";
import { AiMark } from "./AiMark";

export function GeneratingPanel({ onCancel }: { onCancel(): void }) {
  const cancel = useRef<HTMLButtonElement>(null);
  // The generate button is gone: the keyboard carries on from "Cancel".
  useEffect(() => cancel.current?.focus({ preventScroll: true }), []);
  return (
    <section className="gen-panel gen-generating" role="status" aria-live="polite">
      <div className="gen-generating-mark" aria-hidden="true">
        <AiMark size={44} />
      </div>
      <h2 className="gen-generating-title">Generating cards...</h2>
      <p className="gen-generating-line">Kivora AI is reading your content</p>
      <div className="progress-indeterminate gen-generating-track" aria-hidden="true" />
      <button ref={cancel} type="button" className="btn btn-ghost" onClick={onCancel}>
        Cancel
      </button>
    </section>
  );
}
