// Asks before a session with answers is ended early.
import { ConfirmDialog } from "../../../kit/ConfirmDialog";
import { END_SESSION_TITLE, endSessionText } from "../../../model/study/session";

export function EndSessionDialog({ completed, onKeepGoing, onEnd }: { completed: number; onKeepGoing(): void; onEnd(): void }) {
  return (
    <ConfirmDialog
      title={END_SESSION_TITLE}
      message={endSessionText(completed)}
      confirmLabel="End session"
      cancelLabel="Keep going"
      danger={false}
      onConfirm={onEnd}
      onCancel={onKeepGoing}
    />
  );
}
