// The confirmation dialog shared by account and generation screens: a title,
// a message, optional content, a cancel and a confirm button (danger by default).
import { Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { Button } from "./Button";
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
  /** The label of the button that closes without acting; "Cancel" by default. */
  cancelLabel?: string;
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
  cancelLabel = "Cancel",
  children,
}: ConfirmDialogProps) {
  return (
    <Dialog label={title} onClose={() => !busy && onCancel()} className="confirm-dialog">
      <h2 className="confirm-title">{title}</h2>
      <p className="confirm-message">{message}</p>
      {children}
      <div className="confirm-actions">
        <Button variant="quiet" size="lg" onClick={onCancel} disabled={busy}>
          {cancelLabel}
        </Button>
        <Button
          variant={danger ? "danger" : "raised"}
          size="lg"
          onClick={onConfirm}
          disabled={busy || confirmDisabled}
          // Enter confirms a plain question; a dangerous one starts on "Cancel".
          data-autofocus={children || danger ? undefined : true}
        >
          {busy ? <Spinner size={15} /> : icon ? <Trash2 size={15} aria-hidden="true" /> : null}
          <span>{busy && busyLabel ? busyLabel : confirmLabel}</span>
        </Button>
      </div>
    </Dialog>
  );
}

/** The small waiting dialog shown while a confirmation's details are still loading. */
export function LoadingDialog({ onCancel }: { onCancel(): void }) {
  return (
    <Dialog label="Loading" onClose={onCancel} className="confirm-dialog loading-dialog">
      <Spinner /> <span>Loading...</span>
    </Dialog>
  );
}
