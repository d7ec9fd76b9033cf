// The confirmation dialog shared by account and generation screens: a title,
// a message, optional content, "Cancel" and a confirm button (danger by default).
import { Trash2 } from "lucide-react";
import { useEffect, type ReactNode } from "react";
import { Dialog } from "./Dialog";
import { Spinner } from "./Spinner";

export interface ConfirmDialogProps {
  title: string;
  message: ReactNode;
  confirmLabel: string;
  onConfirm(): void;
  onCancel(): void;
  /** Danger style (the default) or the ordinary raised style. */
  danger?: boolean;
  /** Show the trash icon before the label; defaults to `danger`. */
  icon?: boolean;
  confirmDisabled?: boolean;
  /** While busy every control is disabled and the dialog cannot be closed. */
  busy?: boolean;
  busyLabel?: string;
  children?: ReactNode;
}

/** Escape closes the dialog unless it is busy. */
function useEscape(onCancel: () => void, busy: boolean): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !busy) onCancel();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [busy, onCancel]);
}

export function ConfirmDialog({
  title,
  message,
  confirmLabel,
  onConfirm,
  onCancel,
  danger = true,
  icon = danger,
  confirmDisabled = false,
  busy = false,
  busyLabel,
  children,
}: ConfirmDialogProps) {
  useEscape(onCancel, busy);
  return (
    <Dialog label={title} onClose={() => !busy && onCancel()} className="acc-confirm">
      <h2 className="acc-dialog-title">{title}</h2>
      <p className="acc-dialog-message">{message}</p>
      {children}
      <div className="acc-dialog-actions">
        <button type="button" className="acc-btn acc-btn-ghost" onClick={onCancel} disabled={busy}>
          Cancel
        </button>
        <button
          type="button"
          className={`acc-btn ${danger ? "acc-btn-danger" : "acc-btn-raised"}`}
          onClick={onConfirm}
          disabled={busy || confirmDisabled}
          data-autofocus={children ? undefined : true}
        >
          {busy ? <Spinner size={15} /> : icon ? <Trash2 size={15} aria-hidden="true" /> : null}
          <span>{busy && busyLabel ? busyLabel : confirmLabel}</span>
        </button>
      </div>
    </Dialog>
  );
}

/** The small waiting dialog shown while a confirmation's details are still loading. */
export function LoadingDialog({ onCancel }: { onCancel(): void }) {
  useEscape(onCancel, false);
  return (
    <Dialog label="Loading" onClose={onCancel} className="acc-confirm acc-loading">
      <Spinner /> <span>Loading...</span>
    </Dialog>
  );
}
