// The dashboard and the statistics through the real host, on a document with
// weeks of history, decks studied at different times and cards due on
// different days: every figure must be the one the seed implies.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { expectedCalendar, expectedDashboard, expectedStatistics, heatShare, type Range } from "./expected";
import { readAlignment, readDashboard, readStatistics, shortDates, type Dashboard } from "./page-reading";
import { DECKS, HISTORY, SETTINGS, STATS, dayKey, seedDocument, type SeedDeck } from "./seed";

/** Redraws, transitions and saves may take a while in a busy window. */
const SOON = { timeout: 15_000, interval: 100 };
const CAPPED_TIP = "Raise the session size limit or new cards per day in Settings to study more.";
const RANGES: [Range, string][] = [
  ["7d", "7 days"],
  ["30d", "30 days"],
  ["1y", "1 year"],
  ["all", "All"],
];

async function storedSettings(app: App): Promise<Record<string, unknown>> {
  try {
    return JSON.parse(await readFile(join(app.dataDir, "kivora-data.json"), "utf8")).settings;
  } catch {
    return {};
  }
}

/** Opens the app on a seeded document and signs up, which lands on the dashboard. */
async function openSeeded(kind: "chromium" | "window", document: unknown): Promise<App> {
  const app = await openApp(kind, { data: document });
  try {
    await signUp(app, TEST_ACCOUNT);
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

/** Heights as the style holds them, which keeps only a few decimals. */
const rounded = (heights: number[]) => heights.map((height) => height.toFixed(2));
const settledBars = (board: Dashboard) => rounded(board.upcoming.bars.map((bar) => bar.height));

describe.each(appKinds())("home main path in the %s", (kind) => {
  it("shows today's review and the due decks, opens a deck's picker and keeps the statistics range", async () => {
    const seededAt = Date.now();
    const app = await openSeeded(kind, seedDocument(seededAt));
    try {
      const expected = expectedDashboard(HISTORY, DECKS, STATS, SETTINGS, seededAt);
      await expect.poll(async () => (await readDashboard(app)).review, SOON).toEqual({ ...expected.review, cappedTip: CAPPED_TIP });
      const board = await readDashboard(app);
      expect(board.title).toBe("Dashboard");
      expect(board.rows.map((row) => row.name)).toEqual(expected.rows.map((row) => row.name));
      expect(board.dueSummary).toEqual(expected.dueSummary);

      await app.click({ role: "button", name: "Study Spanish" });
      await app.waitForVisible({ css: ".study-picker-eyebrow", text: "Study · Spanish" });
      await app.press("Escape");

      await app.click({ role: "button", name: "Stats" });
      await app.waitForScreen("screen-stats");
      await app.click({ role: "radio", name: "7 days" });
      await expect.poll(async () => (await storedSettings(app)).statsRange, SOON).toBe("7d");
      const week = expectedStatistics(HISTORY, DECKS, STATS, "7d", seededAt);
      await expect.poll(async () => (await readStatistics(app)).cells[0], SOON).toMatchObject(week.cells[0]!);
    } finally {
      await app.close();
    }
  });
});

describe("the dashboard and the statistics of a seeded document", () => {
  let app: App;
  let seededAt: number;

  beforeAll(async () => {
    seededAt = Date.now();
    app = await openSeeded("chromium", seedDocument(seededAt));
  });
  afterAll(async () => app?.close());

  it("shows the level, today's review, the day's figures and the due decks", async () => {
    const expected = expectedDashboard(HISTORY, DECKS, STATS, SETTINGS, seededAt);
    await expect.poll(async () => (await readDashboard(app)).level, SOON).toEqual({ ...expected.level, fill: expected.level.percent.replace("%", "") });
    const board = await readDashboard(app);
    expect(board.review).toEqual({ ...expected.review, cappedTip: CAPPED_TIP });
    expect(board.cells).toEqual(expected.cells);
    expect(board.dueSummary).toEqual(expected.dueSummary);
    expect(board.rows).toEqual(expected.rows.map((row) => ({ ...row, study: "Study" })));
    // The sixth deck with due cards is left out.
    expect(board.rows).toHaveLength(5);
    expect(board.resumeNotice).toBe("");
  });

  it("pulses the streak's flame slowly", async () => {
    const { flame } = await readDashboard(app);
    expect(flame).toEqual({ state: "lit", animation: "home-flame-pulse", duration: "1.6s" });
  });

  it("draws the upcoming reviews and the thirteen weeks of study activity", async () => {
    const expected = expectedDashboard(HISTORY, DECKS, STATS, SETTINGS, seededAt);
    await expect.poll(async () => settledBars(await readDashboard(app)), SOON).toEqual(rounded(expected.upcoming.map((bar) => bar.height)));
    const board = await readDashboard(app);
    expect(board.upcoming.heading).toBe("Upcoming reviews");
    expect(board.upcoming.labels).toEqual(expected.upcoming.map((bar) => bar.label));
    expect(board.upcoming.bars.map((bar) => bar.tip)).toEqual(expected.upcoming.map((bar) => bar.tip));

    expect(board.heat.heading).toBe("Study activity");
    expect(board.heat.rowLabels).toEqual(["Mon", "", "Wed", "", "Fri", "", "Sun"]);
    expect(board.heat.axis).toEqual(expected.axis);
    expect(board.heat.cells.map(({ key, future, count }) => ({ key, future, count }))).toEqual(expected.heat);
    const dates = await shortDates(app, expected.heat.map((day) => day.key));
    for (const cell of board.heat.cells) {
      if (cell.future) {
        expect(cell).toMatchObject({ tip: "", colour: "transparent" });
      } else {
        expect(cell.tip).toBe(`${dates[cell.key]}: ${cell.count} ${cell.count === 1 ? "review" : "reviews"}`);
        if (cell.count === 0) expect(cell.colour).toBe("var(--heat-0)");
        else expect(cell.colour).toContain(`var(--accent) ${heatShare(cell.count!)}%`);
      }
    }
    // 71 reviews and 500 reviews take the same full colour.
    const full = board.heat.cells.filter((cell) => cell.count === 71 || cell.count === 500);
    expect(full.length).toBeGreaterThan(0);
    for (const cell of full) expect(cell.colour).toContain("var(--accent) 100.0%");
  });

  it("shows the month calendar, moves between months and opens on this month again", async () => {
    const check = async (offset: number) => {
      const expected = expectedCalendar(HISTORY, offset, seededAt);
      await expect.poll(async () => (await readDashboard(app)).calendar.title, SOON).toBe(expected.title);
      const { calendar } = await readDashboard(app);
      expect(calendar.heads).toEqual(["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
      expect(calendar.days).toEqual(expected.days.map((day) => ({ ...day, studied: day.tip !== "" })));
    };
    await check(0);
    let offset = 0;
    for (const step of [-1, -1, 1, 1, 1]) {
      await app.click({ role: "button", name: step < 0 ? "Previous month" : "Next month" });
      offset += step;
      await check(offset);
    }
    await app.click({ role: "button", name: "Stats" });
    await app.waitForScreen("screen-stats");
    await app.press("Control+h");
    await app.waitForScreen("screen-home");
    await check(0);
  });

  it("lines the right column up with the due list", async () => {
    // Entrance animations move the panels for a while, longer in a busy window.
    await expect.poll(async () => {
      const aligned = await readAlignment(app);
      return { columns: aligned.columns, rows: aligned.rows, lined: Math.abs(aligned.sideBottom - aligned.duePanelBottom) <= 1 };
    }, SOON).toEqual({ columns: 2, rows: 5, lined: true });
  });

  it.each(RANGES)("shows every figure of the statistics for %s", async (range, label) => {
    if ((await app.evaluate<string>(`return document.querySelector("[data-screen]").dataset.screen;`)) !== "screen-stats") {
      await app.click({ role: "button", name: "Stats" });
      await app.waitForScreen("screen-stats");
    }
    await app.click({ role: "radio", name: label });
    await expect.poll(async () => (await storedSettings(app)).statsRange, SOON).toBe(range);

    const expected = expectedStatistics(HISTORY, DECKS, STATS, range, seededAt);
    const heights = rounded(expected.bars.map((bar) => bar.height));
    await expect.poll(async () => rounded((await readStatistics(app)).chart.bars.map((bar) => bar.height)), SOON).toEqual(heights);
    const stats = await readStatistics(app);

    expect(stats.title).toBe("Statistics");
    expect(stats.range).toEqual({ label: "Date range", options: RANGES.map(([value, text]) => ({ label: text, checked: value === range })) });
    expect(stats.cells.map(({ arrow, ...cell }) => cell)).toEqual(expected.cells);
    expect(stats.cells[0]!.arrow).toBe(expected.cells[0]!.hint !== "");

    expect(stats.chart.heading).toBe("Reviews per day");
    expect(stats.chart.hint).toBe(expected.hint);
    expect(stats.chart.gap).toBe(`${expected.gap}px`);
    expect(stats.chart.area).toBe(150);
    expect(stats.chart.bars.map((bar) => bar.count)).toEqual(expected.bars.map((bar) => bar.count));
    const dates = await shortDates(app, expected.bars.map((bar) => bar.dateKey));
    expect(stats.chart.bars.map((bar) => bar.tip)).toEqual(
      expected.bars.map((bar) => `${bar.weekly ? "week of " : ""}${dates[bar.dateKey]}: ${bar.count} ${bar.count === 1 ? "review" : "reviews"}`),
    );
    // Labels: weekday initials by day; month names on a month's first week and on the last bar by week.
    const labels = expected.bars.map((bar) => bar.label);
    if (range === "1y" || range === "all") {
      expect(stats.chart.labels.at(-1)).toBe(labels.at(-1));
      stats.chart.labels.forEach((text, i) => expect(text === "" || text === labels[i]).toBe(true));
      expect(stats.chart.labels.filter((text) => text !== "").length).toBeGreaterThanOrEqual(labels.filter((text) => text !== "").length - 2);
    } else {
      expect(stats.chart.labels).toEqual(labels);
    }

    expect(stats.ring).toMatchObject({ value: `${expected.ring.percent}%`, label: "Accuracy", correct: expected.ring.correctLine });
    expect(stats.ring.offset).toBeCloseTo(stats.ring.dash * (1 - expected.ring.percent / 100), 3);

    expect(stats.strongest.hint).toBe("by accuracy");
    expect(stats.strongest.rows.map(({ name, accuracy }) => ({ name, accuracy }))).toEqual(expected.strongest);
    for (const row of stats.strongest.rows) expect(row.tip).toBe(row.name);
    expect(stats.strongest.empty).toBe(expected.strongestEmpty ?? "");

    expect(stats.breakdown.hint).toBe(expected.breakdownHint);
    expect(stats.breakdown.rows.map(({ label, count, percent }) => ({ label, count, percent }))).toEqual(
      expected.breakdown.map(({ label, count, percent }) => ({ label, count: String(count), percent })),
    );
  });

  it("opens a deck from its row and lists every deck from \"All decks\"", async () => {
    await app.press("Control+h");
    await app.waitForScreen("screen-home");
    await app.click({ css: ".due-row-meta", text: "2h ago" });
    await app.waitForScreen("screen-deck");
    await app.waitForVisible({ role: "heading", name: "Spanish" });
    await app.press("Control+h");
    await app.waitForScreen("screen-home");
    await app.click({ role: "button", name: "All decks" });
    await app.waitForScreen("screen-decks");
  });
});

/** The decks of the seed with nothing due: every due day moved a week ahead. */
const nothingDue: SeedDeck[] = DECKS.map((deck) => ({ ...deck, cards: deck.cards.map((card) => ({ ...card, dueIn: 8 })) }));

describe("the dashboard's empty states", () => {
  it("has no decks: offers a first deck and importing, and shows empty charts", async () => {
    const app = await openSeeded("chromium", seedDocument(Date.now(), { decks: [], history: [] }));
    try {
      const board = await readDashboard(app);
      expect(board.empty).toEqual({
        title: "Create your first deck",
        text: "Create or import your first deck to start studying.",
        buttons: ["New deck", "Import"],
      });
      expect(board.review).toEqual({ count: "0", line: ["Mixed from 0 decks"], cappedTip: null });
      expect(board.cells.slice(0, 2)).toEqual([
        { label: "Reviewed today", value: "0", unit: "", hint: "none yet" },
        { label: "Accuracy", value: "-", unit: "", hint: "today" },
      ]);
      expect(board.upcoming.bars.map((bar) => bar.height)).toEqual([0, 0, 0, 0, 0, 0]);
      expect(board.heat.cells.every((cell) => cell.future || cell.colour === "var(--heat-0)")).toBe(true);

      await app.click({ role: "button", name: "New deck" });
      await app.waitForVisible({ role: "dialog", name: "New deck" });
      await app.press("Escape");
      await app.click({ css: ".due-empty-actions .btn", text: "Import" });
      await app.waitForScreen("screen-import");

      await app.click({ role: "button", name: "Stats" });
      await app.waitForScreen("screen-stats");
      const stats = await readStatistics(app);
      expect(stats.cells[0]).toEqual({ label: "Total reviews", value: "0", unit: "", hint: "", arrow: false });
      expect(stats.ring).toMatchObject({ value: "0%", correct: "" });
      expect(stats.strongest.empty).toBe("No decks studied yet Study a deck to see its accuracy here.");
      expect(stats.breakdown.rows.map(({ count, percent }) => `${count} ${percent}`)).toEqual(["0 0%", "0 0%", "0 0%", "0 0%"]);
      expect(stats.chart.bars.every((bar) => bar.height === 0)).toBe(true);
    } finally {
      await app.close();
    }
  });

  it("has decks but nothing due: all caught up, with the right column left as it is; reduced motion stills the flame", async () => {
    const app = await openSeeded("chromium", seedDocument(Date.now(), { decks: nothingDue, settings: { reduceMotion: true } }));
    try {
      const board = await readDashboard(app);
      expect(board.empty).toEqual({ title: "All caught up", text: "Nothing due right now. Check back later.", buttons: [] });
      expect(board.dueSummary).toEqual([]);
      expect(board.review.count).toBe("0");
      expect(board.flame).toMatchObject({ state: "lit", animation: "none" });
      const aligned = await readAlignment(app);
      expect(aligned.heat).toEqual({ paddingTop: "20px", paddingBottom: "18px", aspect: "1 / 1" });
    } finally {
      await app.close();
    }
  });

  it("shows the resume notice atop the right column and leaves the heat map unadjusted", async () => {
    const seededAt = Date.now();
    const document = seedDocument(seededAt);
    const app = await openSeeded("chromium", document);
    try {
      const session = {
        deckId: "mixed", mode: "classic", cards: [document.decks[0]!.cards[0], document.decks[0]!.cards[1]], currentIndex: 1, completed: 1,
        ratings: [4], startTime: seededAt, goalCount: 20, uniqueCount: 2, earnedXp: 0, deckColour: "var(--surface)",
      };
      await app.evaluate(`localStorage.setItem("kivora-session-resume", arguments[0]);`, JSON.stringify(session));
      await app.click({ role: "button", name: "Stats" });
      await app.waitForScreen("screen-stats");
      await app.press("Control+h");
      await app.waitForScreen("screen-home");
      await expect.poll(async () => (await readDashboard(app)).resumeNotice, SOON).toBe("You have an unfinished session.");
      const first = await app.evaluate<string>(`return document.querySelector(".home-side").firstElementChild.className;`);
      expect(first).toBe("resume-notice");
      expect((await readAlignment(app)).heat).toEqual({ paddingTop: "20px", paddingBottom: "18px", aspect: "1 / 1" });

      // Dismissed, the notice goes and the heat map lines up with the list again.
      await app.click({ role: "button", name: "Dismiss" });
      await expect.poll(async () => {
        const aligned = await readAlignment(app);
        return Math.abs(aligned.sideBottom - aligned.duePanelBottom) <= 1;
      }, SOON).toBe(true);
      expect(await app.evaluate(`return localStorage.getItem("kivora-session-resume");`)).toBeNull();
    } finally {
      await app.close();
    }
  });

  it("counts a short due list as four rows when lining up", async () => {
    const oneDeck = [{ ...DECKS[5]! }, ...nothingDue.slice(0, 2)];
    const app = await openSeeded("chromium", seedDocument(Date.now(), { decks: oneDeck }));
    try {
      await expect.poll(async () => {
        const aligned = await readAlignment(app);
        const listFloor = aligned.listTop + 4 * aligned.rowHeight + 3;
        const tail = aligned.duePanelBottom - aligned.listBottom;
        return { rows: aligned.rows, lined: Math.abs(aligned.sideBottom - (listFloor + tail)) <= 1 };
      }, SOON).toEqual({ rows: 1, lined: true });
      expect(dayKey(0)).toBe((await readDashboard(app)).calendar.days.find((day) => day.today)?.key);
    } finally {
      await app.close();
    }
  });
});
