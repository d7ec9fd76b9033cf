// Scripts that read what the dashboard and the statistics screen show, as
// plain data, the same way in Chromium and in the window.
import type { App } from "../harness/app";

const READ_COMMON = `
  const squash = (text) => (text ?? "").replace(/\\s+/g, " ").trim();
  const text = (root, selector) => squash(root.querySelector(selector)?.textContent);
  const all = (root, selector) => [...root.querySelectorAll(selector)];
  const screen = document.querySelector("[data-screen]:not([data-leaving])");
`;

const READ_DASHBOARD = `${READ_COMMON}
  const cells = all(screen, ".home-cell").map((cell) => ({
    label: text(cell, ".home-cell-label"), value: text(cell, ".home-cell-number"), unit: text(cell, ".home-cell-unit"), hint: text(cell, ".home-cell-hint"),
  }));
  const flame = screen.querySelector('.home-cell[data-cell="streak"] .home-cell-badge');
  return {
    title: text(screen, "h1"),
    level: { title: text(screen, ".home-level-title"), percent: text(screen, ".home-level-percent"), xp: text(screen, ".home-level-xp"),
      fill: screen.querySelector(".home-level-track")?.getAttribute("aria-valuenow") },
    review: { count: text(screen, ".home-review-number"), line: all(screen, ".home-review-line > span").map((s) => squash(s.textContent)),
      cappedTip: screen.querySelector(".home-review-capped")?.getAttribute("title") ?? null },
    cells,
    flame: { state: flame?.dataset.flame ?? null, animation: flame ? getComputedStyle(flame).animationName : null,
      duration: flame ? getComputedStyle(flame).animationDuration : null },
    dueSummary: all(screen, ".home-due-summary > span").map((s) => squash(s.textContent)),
    rows: all(screen, ".due-row").map((row) => ({
      name: text(row, ".due-row-name"), streak: text(row, ".due-row-streak"), meta: all(row, ".due-row-meta > span").map((s) => squash(s.textContent)),
      pill: text(row, ".due-row-pill"), accuracy: text(row, ".due-row-accuracy"), study: text(row, ".due-row-study"),
    })),
    empty: { title: text(screen, ".due-empty-title"), text: text(screen, ".due-empty-text"), buttons: all(screen, ".due-empty-actions .btn").map((b) => squash(b.textContent)) },
    calendar: { title: text(screen, ".home-calendar h2"), heads: all(screen, ".calendar-weekday").map((h) => squash(h.textContent)),
      days: all(screen, ".calendar-day").map((day) => ({ key: day.dataset.key, day: squash(day.textContent), muted: "muted" in day.dataset,
        today: "today" in day.dataset, tip: day.dataset.tip ?? "", studied: "studied" in day.dataset })) },
    upcoming: { heading: text(screen, ".home-upcoming h2"), bars: all(screen, ".upcoming-column").map((bar) => ({ tip: bar.dataset.tip,
      height: parseFloat(bar.firstElementChild.style.height) })), labels: all(screen, ".upcoming-labels > span").map((s) => squash(s.textContent)) },
    heat: { heading: text(screen, ".home-activity h2"), rowLabels: all(screen, ".heat-row-label").map((s) => squash(s.textContent)),
      cells: all(screen, ".heat-cell").map((cell) => ({ key: cell.dataset.key, future: "future" in cell.dataset,
        count: cell.dataset.count === undefined ? null : Number(cell.dataset.count), tip: cell.dataset.tip ?? "",
        colour: cell.firstElementChild.style.background })),
      axis: all(screen, ".heat-axis > span").map((s) => squash(s.textContent)) },
    resumeNotice: text(screen, ".resume-notice-text"),
  };
`;

const READ_STATISTICS = `${READ_COMMON}
  return {
    title: text(screen, "h1"),
    range: { label: screen.querySelector(".kv-segmented")?.getAttribute("aria-label"),
      options: all(screen, ".kv-segmented-option").map((o) => ({ label: squash(o.textContent), checked: o.getAttribute("aria-checked") === "true" })) },
    cells: all(screen, ".stats-cell").map((cell) => ({
      label: text(cell, ".stats-cell-label"), value: text(cell, ".stats-cell-number"), unit: text(cell, ".stats-cell-unit"), hint: text(cell, ".stats-cell-hint"),
      arrow: cell.querySelector(".stats-cell-hint svg") !== null,
    })),
    chart: { heading: text(screen, ".stats-reviews h2"), hint: text(screen, ".stats-reviews .stats-panel-hint"),
      gap: getComputedStyle(screen.querySelector(".reviews-bars")).columnGap,
      area: screen.querySelector(".reviews-bars").getBoundingClientRect().height,
      bars: all(screen, ".reviews-column").map((bar) => ({ count: Number(bar.dataset.count), tip: bar.dataset.tip,
        height: parseFloat(bar.firstElementChild.style.height) })),
      labels: all(screen, ".reviews-labels > span").map((s) => squash(s.textContent)) },
    ring: { value: text(screen, ".stats-ring-value"), label: text(screen, ".stats-ring-label"), correct: text(screen, ".stats-ring-correct"),
      offset: Number(screen.querySelector(".stats-ring-arc")?.getAttribute("stroke-dashoffset")),
      dash: Number(screen.querySelector(".stats-ring-arc")?.getAttribute("stroke-dasharray")) },
    strongest: { hint: text(screen, ".stats-strongest .stats-panel-hint"),
      rows: all(screen, ".strongest-row").map((row) => ({ name: text(row, ".strongest-name"), accuracy: text(row, ".strongest-accuracy"),
        tip: row.querySelector(".strongest-name").getAttribute("title") })),
      empty: squash(all(screen, ".stats-strongest .stats-empty p").map((p) => p.textContent).join(" ")) },
    breakdown: { hint: text(screen, ".stats-breakdown .stats-panel-hint"),
      rows: all(screen, ".breakdown-row").map((row) => ({ label: text(row, ".breakdown-label"), count: text(row, ".breakdown-count"),
        percent: text(row, ".breakdown-percent"), fill: row.querySelector(".stats-meter-fill").style.width })) },
  };
`;

export type Dashboard = {
  title: string;
  level: { title: string; percent: string; xp: string; fill: string };
  review: { count: string; line: string[]; cappedTip: string | null };
  cells: { label: string; value: string; unit: string; hint: string }[];
  flame: { state: string | null; animation: string | null; duration: string | null };
  dueSummary: string[];
  rows: { name: string; streak: string; meta: string[]; pill: string; accuracy: string; study: string }[];
  empty: { title: string; text: string; buttons: string[] };
  calendar: { title: string; heads: string[]; days: { key: string; day: string; muted: boolean; today: boolean; tip: string; studied: boolean }[] };
  upcoming: { heading: string; bars: { tip: string; height: number }[]; labels: string[] };
  heat: { heading: string; rowLabels: string[]; cells: { key: string; future: boolean; count: number | null; tip: string; colour: string }[]; axis: string[] };
  resumeNotice: string;
};

export type Statistics = {
  title: string;
  range: { label: string; options: { label: string; checked: boolean }[] };
  cells: { label: string; value: string; unit: string; hint: string; arrow: boolean }[];
  chart: { heading: string; hint: string; gap: string; area: number; bars: { count: number; tip: string; height: number }[]; labels: string[] };
  ring: { value: string; label: string; correct: string; offset: number; dash: number };
  strongest: { hint: string; rows: { name: string; accuracy: string; tip: string }[]; empty: string };
  breakdown: { hint: string; rows: { label: string; count: string; percent: string; fill: string }[] };
};

export const readDashboard = (app: App) => app.evaluate<Dashboard>(READ_DASHBOARD);
export const readStatistics = (app: App) => app.evaluate<Statistics>(READ_STATISTICS);

/** The page's own short date of each key (the system's format, as the tooltips use it). */
export const shortDates = (app: App, keys: string[]) =>
  app.evaluate<Record<string, string>>(
    `const out = {}; for (const key of arguments[0]) { const [y, m, d] = key.split("-").map(Number); out[key] = new Date(y, m - 1, d, 12).toLocaleDateString(); } return out;`,
    keys,
  );

/** Where the bottoms of the two dashboard columns and of the due list lie, and the heat map's spacing. */
export const readAlignment = (app: App) =>
  app.evaluate<{ columns: number; mainBottom: number; sideBottom: number; listTop: number; listBottom: number; duePanelBottom: number; rowHeight: number; rows: number; heat: { paddingTop: string; paddingBottom: string; aspect: string } }>(`
    const rect = (selector) => document.querySelector(selector).getBoundingClientRect();
    const list = document.querySelector(".due-list");
    const heat = document.querySelector(".home-activity");
    const cell = document.querySelector(".heat-cell");
    return {
      columns: getComputedStyle(document.querySelector(".home-grid")).gridTemplateColumns.split(" ").length,
      mainBottom: rect(".home-main > :last-child").bottom,
      sideBottom: rect(".home-side > :last-child").bottom,
      listTop: list ? list.getBoundingClientRect().top : 0,
      listBottom: list ? list.getBoundingClientRect().bottom : 0,
      duePanelBottom: rect(".home-due").bottom,
      rowHeight: list?.firstElementChild ? list.firstElementChild.getBoundingClientRect().height : 0,
      rows: list ? list.children.length : 0,
      heat: { paddingTop: heat.style.paddingTop, paddingBottom: heat.style.paddingBottom, aspect: cell.style.aspectRatio },
    };
  `);
