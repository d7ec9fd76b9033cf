// A scrolling list of equal-height rows that draws only the rows in view, so a
// list of tens of thousands of rows costs no more to show than a screenful.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { rowWindow, scrollToReveal } from "./window";
import "./virtual.css";

export interface VirtualListProps {
  count: number;
  rowHeight: number;
  /** A stable key for the row at `index`. */
  rowKey(index: number): string;
  renderRow(index: number): ReactNode;
  /** Scrolled into view whenever it changes. */
  revealIndex?: number | null;
  className?: string;
  style?: CSSProperties;
  "aria-label"?: string;
  role?: string;
}

// Until the list has measured itself, draw as many rows as the window could show.
const unmeasuredHeight = (): number => (typeof window === "undefined" ? 1200 : window.innerHeight);

export function VirtualList({ count, rowHeight, rowKey, renderRow, revealIndex, className, style, role, ...aria }: VirtualListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewportHeight, setViewportHeight] = useState(unmeasuredHeight);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    setViewportHeight(element.clientHeight);
    const observer = new ResizeObserver(() => setViewportHeight(element.clientHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element || revealIndex === null || revealIndex === undefined || revealIndex < 0) return;
    const target = scrollToReveal(revealIndex, element.scrollTop, element.clientHeight, rowHeight);
    if (target !== null) {
      element.scrollTop = target;
      setScrollTop(element.scrollTop);
    }
  }, [revealIndex, rowHeight]);

  // A shorter list may leave the scroll position past its end; the browser
  // clamps it, and the drawn window follows.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (element && element.scrollTop !== scrollTop) setScrollTop(element.scrollTop);
  }, [count, scrollTop]);

  const { start, end, totalHeight } = rowWindow(scrollTop, viewportHeight, rowHeight, count);
  const rows: ReactNode[] = [];
  for (let index = start; index < end; index++) {
    rows.push(
      <div key={rowKey(index)} className="virtual-row" style={{ top: index * rowHeight, height: rowHeight }}>
        {renderRow(index)}
      </div>,
    );
  }

  return (
    <div
      ref={scroller}
      className={`virtual-list ${className ?? ""}`}
      style={style}
      role={role}
      aria-label={aria["aria-label"]}
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
    >
      <div className="virtual-list-body" style={{ height: totalHeight }}>
        {rows}
      </div>
    </div>
  );
}
