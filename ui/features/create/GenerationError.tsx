// The red panel of a failed generation, with "Retry" to send the same choices again.
import { CircleAlert, RotateCcw } from "lucide-react";
import { Button } from "../../kit/Button";

export function GenerationError({ message, onRetry }: { message: string; onRetry(): void }) {
  return (
    <div className="gen-error" role="alert">
      <CircleAlert className="gen-error-icon" size={18} aria-hidden="true" />
      <p className="gen-error-message">{message}</p>
      <Button variant="danger-soft" size="md" className="btn-small" onClick={onRetry}>
        <RotateCcw size={14} aria-hidden="true" />
        Retry
      </Button>
    </div>
  );
}
