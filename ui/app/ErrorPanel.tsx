// What a screen shows in place of itself after it failed to draw.
import { RotateCcw, TriangleAlert, House } from "lucide-react";
import { Button } from "../kit/Button";

export function ErrorPanel({ onRetry, onHome }: { onRetry: () => void; onHome: () => void }) {
  return (
    <div className="error-panel-wrap">
      <div className="error-panel" role="alert">
        <div className="error-panel-icon" aria-hidden="true">
          <TriangleAlert size={26} strokeWidth={2} />
        </div>
        <h2 className="error-panel-title">Something went wrong</h2>
        <p className="error-panel-text">This section ran into an unexpected error.</p>
        <div className="error-panel-actions">
          <Button variant="primary" onClick={onRetry}>
            <RotateCcw size={15} aria-hidden="true" />
            Try again
          </Button>
          <Button variant="ghost" onClick={onHome}>
            <House size={15} aria-hidden="true" />
            Go home
          </Button>
        </div>
      </div>
    </div>
  );
}
