// The found cards, one row each with a keep/discard toggle. Only the rows in
// view are drawn, so twenty thousand cards scroll like twenty. The arrow keys
// move between the toggles; Space or Enter flips the focused one.
import { memo, useCallback, useRef, useState, type KeyboardEvent } from "react";
import { Check } from "lucide-react";
import { VirtualList } from "../../kit/virtual";
import { keepToggleTitle, previewPosition, type ImportSource } from "../../model/transfer";
import type { PreviewRow } from "../../model/formats";

export const PREVIEW_ROW_HEIGHT = 56;

/** The row whose toggle should take the focus as soon as it is drawn. */
type FocusRequest = { current: number | null };

interface RowProps {
  index: number;
  preview: PreviewRow;
  selected: boolean;
  onToggle(index: number): void;
  focusRequest: FocusRequest;
}

const PreviewRowView = memo(function PreviewRowView({ index, preview, selected, onToggle, focusRequest }: RowProps) {
  const position = previewPosition(index);
  const tags = preview.tags.slice(0, 2);
  return (
    <div className="import-row" data-selected={selected} onClick={() => onToggle(index)}>
      <span className="import-row-position">{position}</span>
      <span className="import-row-side import-row-front">{preview.front}</span>
      <span className="import-row-side import-row-back">{preview.back}</span>
      <span className="import-row-tags">
        {tags.map((tag, at) => (
          <span key={at}>
            {at > 0 && " "}
            <span className="import-row-tag">{tag}</span>
          </span>
        ))}
      </span>
      <button
        type="button"
        className="import-row-toggle"
        data-index={index}
        ref={(button) => {
          if (button && focusRequest.current === index) {
            focusRequest.current = null;
            button.focus({ preventScroll: true });
          }
        }}
        title={keepToggleTitle(selected)}
        aria-label={`Keep card ${position}`}
        aria-pressed={selected}
        onClick={(event) => {
          event.stopPropagation();
          onToggle(index);
        }}
      >
        <Check size={14} strokeWidth={3} aria-hidden="true" />
      </button>
    </div>
  );
});

export interface PreviewListProps {
  source: ImportSource;
  selected: ReadonlySet<number>;
  onToggle(index: number): void;
}

const KEY_STEPS: Record<string, (at: number, last: number, page: number) => number> = {
  ArrowDown: (at, last) => Math.min(last, at + 1),
  ArrowUp: (at) => Math.max(0, at - 1),
  PageDown: (at, last, page) => Math.min(last, at + page),
  PageUp: (at, _last, page) => Math.max(0, at - page),
  Home: () => 0,
  End: (_at, last) => last,
};

export function PreviewList({ source, selected, onToggle }: PreviewListProps) {
  const { previews } = source;
  const list = useRef<HTMLDivElement>(null);
  // The row whose toggle the keyboard moved to: scrolled into view, then focused once drawn.
  // The row the keyboard moved to is scrolled into view, then its toggle is
  // focused: at once when it is drawn already, else as it is drawn.
  const [keyed, setKeyed] = useState<number | null>(null);
  const focusRequest = useRef<number | null>(null);

  const moveTo = (index: number) => {
    const drawn = list.current?.querySelector<HTMLButtonElement>(`.import-row-toggle[data-index="${index}"]`);
    if (drawn) drawn.focus({ preventScroll: true });
    else focusRequest.current = index;
    setKeyed(index);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = KEY_STEPS[event.key];
    const target = event.target as HTMLElement;
    if (!step || !target.classList.contains("import-row-toggle")) return;
    event.preventDefault();
    const page = Math.max(1, Math.floor((list.current?.clientHeight ?? PREVIEW_ROW_HEIGHT * 8) / PREVIEW_ROW_HEIGHT) - 1);
    moveTo(step(Number(target.dataset.index), previews.length - 1, page));
  };

  const renderRow = useCallback(
    (index: number) => <PreviewRowView index={index} preview={previews[index]!} selected={selected.has(index)} onToggle={onToggle} focusRequest={focusRequest} />,
    [previews, selected, onToggle],
  );

  return (
    <div ref={list} className="import-list-frame" onKeyDown={onKeyDown}>
      <VirtualList
        className="import-list"
        aria-label="Found cards"
        count={previews.length}
        rowHeight={PREVIEW_ROW_HEIGHT}
        rowKey={String}
        renderRow={renderRow}
        revealIndex={keyed}
      />
    </div>
  );
}
