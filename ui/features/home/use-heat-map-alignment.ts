// Lines the bottom of the dashboard's right column up with the bottom of its
// due list by reshaping the heat-map panel. Positions are read from the
// layout (offsets, which entrance transforms leave alone) whenever either
// column changes size and after every new adjustment, until it settles.
import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { alignmentTarget, alignsHeatMap, heatMapSpacing, nextAdjustment, type HeatMapSpacing } from "../../model/stats";

/** Measurements in a row caused by the adjustment itself; rounding can make two values take turns forever. */
const MAX_SETTLING_STEPS = 8;

export interface HeatMapAlignment {
  gridRef: RefObject<HTMLDivElement | null>;
  mainRef: RefObject<HTMLDivElement | null>;
  sideRef: RefObject<HTMLDivElement | null>;
  listRef: RefObject<HTMLUListElement | null>;
  heatRef: RefObject<HTMLElement | null>;
  spacing: HeatMapSpacing;
}

/** Top of `element` within `ancestor`, through the chain of offset parents. */
function topWithin(element: HTMLElement, ancestor: HTMLElement): number {
  let top = 0;
  let node: HTMLElement | null = element;
  while (node && node !== ancestor) {
    top += node.offsetTop;
    node = node.offsetParent as HTMLElement | null;
  }
  return top;
}

const bottomWithin = (element: HTMLElement, ancestor: HTMLElement): number => topWithin(element, ancestor) + element.offsetHeight;

/** True when the layout has put the two columns under each other. */
const stacked = (grid: HTMLElement): boolean => getComputedStyle(grid).gridTemplateColumns.trim().split(/\s+/).length < 2;

export function useHeatMapAlignment(hasDueDecks: boolean): HeatMapAlignment {
  const gridRef = useRef<HTMLDivElement>(null);
  const mainRef = useRef<HTMLDivElement>(null);
  const sideRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const heatRef = useRef<HTMLElement>(null);
  const [adjustment, setAdjustment] = useState(0);
  // The adjustment the page is laid out with now: measurements are taken against it.
  const laidOut = useRef(0);
  const settlingSteps = useRef(0);

  const measure = useCallback(() => {
    const grid = gridRef.current;
    const side = sideRef.current;
    const heat = heatRef.current;
    const list = listRef.current;
    if (!grid || !side || !heat) return;
    const noticeShown = side.querySelector(".resume-notice") !== null;
    if (!list || stacked(grid) || !alignsHeatMap(hasDueDecks, noticeShown)) {
      setAdjustment(0);
      return;
    }
    const rows = list.children;
    const listTop = topWithin(list, grid);
    const listBottom = listTop + list.offsetHeight;
    const rowHeight = rows.length > 0 ? (rows[0] as HTMLElement).offsetHeight : 0;
    // The panels' bottoms meet: the due panel's padding under its list is added to the list's bottom.
    const panel = list.closest("section") ?? list;
    const target = alignmentTarget(listTop, listBottom, rowHeight, rows.length) + (bottomWithin(panel, grid) - listBottom);
    setAdjustment(nextAdjustment(bottomWithin(heat, grid), laidOut.current, target));
  }, [hasDueDecks]);

  useLayoutEffect(() => {
    // A change the adjustment did not cause (the list, the widths, the notice) starts a new settling.
    let outside = "";
    const observer = new ResizeObserver(() => {
      const main = mainRef.current;
      const side = sideRef.current;
      const now = `${main?.offsetWidth}x${main?.offsetHeight}|${side?.offsetWidth}|${side?.querySelector(".resume-notice") !== null}`;
      if (now !== outside) settlingSteps.current = 0;
      outside = now;
      measure();
    });
    for (const column of [mainRef.current, sideRef.current]) if (column) observer.observe(column);
    measure();
    return () => observer.disconnect();
  }, [measure]);

  // Each new adjustment changes the layout it was measured in: measure again until it settles.
  useLayoutEffect(() => {
    laidOut.current = adjustment;
    if (settlingSteps.current++ < MAX_SETTLING_STEPS) measure();
  }, [adjustment, measure]);

  return { gridRef, mainRef, sideRef, listRef, heatRef, spacing: heatMapSpacing(adjustment) };
}
