// The generation history: the newest rows beside a summary, every row in the
// "All generations" dialog, and each row's "Reuse settings" and delete.
import { Fragment } from "react";
import { History, RotateCcw, X } from "lucide-react";
import { IconButton } from "../../kit/Button";
import { Dialog } from "../../kit/Dialog";
import {
  historyRowParts,
  historySummary,
  NO_HISTORY_TEXT,
  RECENT_COUNT,
  viewAllLabel,
  type GenerationRow,
} from "../../model/generation";

export interface HistoryActions {
  onReuse(row: GenerationRow): void;
  onDelete(row: GenerationRow): void;
}

function HistoryRow({ row, now, onReuse, onDelete }: { row: GenerationRow; now: number } & HistoryActions) {
  const parts = historyRowParts(row, now);
  return (
    <li className="gen-history-row">
      <div className="gen-history-text">
        <span className="gen-history-deck">{row.deck_name}</span>
        <span className="gen-history-meta">
          {parts.map((part, index) => (
            <Fragment key={index}>
              {index > 0 && (
                <span className="gen-history-bullet" aria-hidden="true">
                  {" • "}
                </span>
              )}
              <span>{part}</span>
            </Fragment>
          ))}
        </span>
      </div>
      <button type="button" className="btn btn-ghost btn-small gen-history-reuse" onClick={() => onReuse(row)}>
        <RotateCcw size={13} aria-hidden="true" />
        Reuse settings
      </button>
      <IconButton label="Delete generation" titled size="sm" className="gen-history-delete" onClick={() => onDelete(row)}>
        <X size={15} aria-hidden="true" />
      </IconButton>
    </li>
  );
}

export interface HistoryPanelProps extends HistoryActions {
  rows: readonly GenerationRow[];
  now: number;
  onViewAll(): void;
}

export function HistoryPanel({ rows, now, onReuse, onDelete, onViewAll }: HistoryPanelProps) {
  const summary = historySummary(rows, now);
  const recent = rows.slice(0, RECENT_COUNT);
  return (
    <section className="gen-history" aria-label="Generation history">
      <div className="gen-panel gen-history-list">
        <header className="gen-panel-head">
          <h2 className="gen-panel-title">
            <History size={15} aria-hidden="true" />
            Recent generations
          </h2>
          {rows.length > RECENT_COUNT && (
            <button type="button" className="link-button" onClick={onViewAll}>
              {viewAllLabel(rows.length)}
            </button>
          )}
        </header>
        {recent.length === 0 ? (
          <p className="gen-history-empty">{NO_HISTORY_TEXT}</p>
        ) : (
          <ul className="gen-history-rows">
            {recent.map((row) => (
              <HistoryRow key={row.id} row={row} now={now} onReuse={onReuse} onDelete={onDelete} />
            ))}
          </ul>
        )}
      </div>
      <dl className="gen-panel gen-summary" aria-label="Summary">
        <div className="gen-summary-cell">
          <dt>Total cards created</dt>
          <dd>{summary.total}</dd>
        </div>
        <div className="gen-summary-cell">
          <dt>Avg cards / generation</dt>
          <dd>{summary.average}</dd>
        </div>
        <div className="gen-summary-cell">
          <dt>Last used</dt>
          <dd>{summary.lastUsed}</dd>
        </div>
      </dl>
    </section>
  );
}

export interface AllGenerationsDialogProps extends HistoryActions {
  rows: readonly GenerationRow[];
  now: number;
  onClose(): void;
}

export function AllGenerationsDialog({ rows, now, onReuse, onDelete, onClose }: AllGenerationsDialogProps) {
  return (
    <Dialog label="All generations" onClose={onClose} className="gen-all-dialog">
      <header className="dialog-header">
        <h2 className="dialog-title">All generations</h2>
        <IconButton label="Close" onClick={onClose}>
          <X size={18} aria-hidden="true" />
        </IconButton>
      </header>
      {rows.length === 0 ? (
        <p className="gen-history-empty gen-all-empty">{NO_HISTORY_TEXT}</p>
      ) : (
        <ul className="gen-history-rows gen-all-rows">
          {rows.map((row) => (
            <HistoryRow key={row.id} row={row} now={now} onReuse={onReuse} onDelete={onDelete} />
          ))}
        </ul>
      )}
    </Dialog>
  );
}
