// The confirmation dialog shared by account and generation screens: a title,
// a message, optional content, "Cancel" and a confirm button (danger by default).
import { Trash2 } from "lucide-react";
import { useEffect, type ReactNode } from "react";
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
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !busy) onCancel();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [busy, onCancel]);

  return (
    <div className="acc-backdrop" onMouseDown={(event) => event.target === event.currentTarget && !busy && onCancel()}>
      <div className="acc-dialog" role="dialog" aria-modal="true" aria-labelledby="acc-dialog-title">
        <h2 id="acc-dialog-title" className="acc-dialog-title">
          {title}
        </h2>
        <p className="acc-dialog-message">{message}</p>
        {children}
        <div className="acc-dialog-actions">
          <button type="button" className="acc-btn acc-btn-ghost" onClick={onCancel} disabled={busy} autoFocus={!children}>
            Cancel
          </button>
          <button
            type="button"
            className={`acc-btn ${danger ? "acc-btn-danger" : "acc-btn-raised"}`}
            onClick={onConfirm}
            disabled={busy || confirmDisabled}
          >
            {busy ? <Spinner size={15} /> : icon ? <Trash2 size={15} aria-hidden="true" /> : null}
            <span>{busy && busyLabel ? busyLabel : confirmLabel}</span>
          </button>
        </div>
      </div>
    </div>
  );
}
