// The update dialog: the offered version with its notes, then the download's
// progress, or why it failed. Nothing closes it while it downloads.
import { X } from "lucide-react";
import { useEffect, useRef, type KeyboardEvent } from "react";
import { Button, IconButton } from "../../kit/Button";
import { Dialog } from "../../kit/Dialog";
import { Spinner } from "../../kit/Spinner";
import { closable, downloadingText, errorText, UPDATE_TEXTS, updateHeading, type UpdateDialogState, type UpdateRecord } from "../../model/updates";
import "./updates.css";

export interface UpdateDialogProps {
  record: UpdateRecord;
  state: UpdateDialogState;
  onInstall(): void;
  onDismiss(): void;
}

export function UpdateDialog({ record, state, onInstall, onDismiss }: UpdateDialogProps) {
  const ways = closable(state);
  const heading = updateHeading(record.version);
  // When the button that had the focus goes away with the state, the focus
  // moves to what the new state offers instead of falling out of the dialog.
  const headerRef = useRef<HTMLElement>(null);
  useEffect(() => {
    const active = document.activeElement;
    if (state.phase === "prompt" || (active !== null && active !== document.body)) return;
    headerRef.current?.closest(".dialog")?.querySelector<HTMLElement>("[data-state-focus]")?.focus();
  }, [state.phase]);
  return (
    <Dialog label={heading} onClose={ways.byBackdrop ? onDismiss : undefined} className="update-dialog">
      <div className="update-content" onKeyDown={keepTabInside}>
        <header ref={headerRef} className="update-header">
          <div>
            <div className="dialog-eyebrow">{UPDATE_TEXTS.label}</div>
            <h2 className="dialog-heading">{heading}</h2>
          </div>
          {ways.byCross && (
            <IconButton label={UPDATE_TEXTS.close} onClick={onDismiss}>
              <X size={18} aria-hidden="true" />
            </IconButton>
          )}
        </header>
        <UpdateBody key={state.phase} record={record} state={state} />
        <footer className="update-footer">
          {state.phase === "prompt" && (
            <>
              <Button variant="ghost" onClick={onDismiss}>
                {UPDATE_TEXTS.later}
              </Button>
              <Button variant="primary" onClick={onInstall} data-autofocus>
                {UPDATE_TEXTS.install}
              </Button>
            </>
          )}
          {state.phase === "downloading" && (
            <Button variant="primary" disabled>
              <Spinner size={15} />
              {UPDATE_TEXTS.installing}
            </Button>
          )}
          {state.phase === "error" && (
            <>
              <Button variant="ghost" onClick={onDismiss}>
                {UPDATE_TEXTS.dismiss}
              </Button>
              <Button variant="primary" onClick={onInstall} data-state-focus>
                {UPDATE_TEXTS.retry}
              </Button>
            </>
          )}
        </footer>
      </div>
    </Dialog>
  );
}

/** Tab and Shift+Tab go round the dialog's own controls: nothing below it can be reached. */
function keepTabInside(event: KeyboardEvent<HTMLElement>): void {
  if (event.key !== "Tab") return;
  const stops = [...event.currentTarget.querySelectorAll<HTMLElement>('button:not(:disabled), [tabindex="0"]')];
  const active = document.activeElement as HTMLElement | null;
  const edge = event.shiftKey ? stops[0] : stops.at(-1);
  if (stops.length > 0 && active !== null && active !== edge && stops.includes(active)) return;
  event.preventDefault();
  (event.shiftKey ? stops.at(-1) : stops[0])?.focus();
}

function UpdateBody({ record, state }: { record: UpdateRecord; state: UpdateDialogState }) {
  if (state.phase === "prompt")
    return (
      // Focusable so that the keyboard can scroll notes taller than the window.
      <div className="update-body update-notes" tabIndex={0} role="region" aria-label="Release notes">
        {record.body ?? UPDATE_TEXTS.noNotes}
      </div>
    );
  if (state.phase === "downloading") {
    const { percent } = state.progress;
    return (
      <div className="update-body update-progress" tabIndex={-1} data-state-focus>
        <p className="update-status" role="status">
          {downloadingText(percent)}
        </p>
        <div className="update-track" role="progressbar" aria-label="Download progress" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
          <div className="update-fill" style={{ width: `${percent}%` }} />
        </div>
      </div>
    );
  }
  return (
    <div className="update-body update-error">
      <p className="update-error-text" role="alert">
        {errorText(state.message)}
      </p>
    </div>
  );
}
