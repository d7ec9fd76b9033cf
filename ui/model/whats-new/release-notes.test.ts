import { describe, expect, it } from "vitest";
import { CHANGE_LOG, type ChangeLogEntry } from "./change-log";
import { changeGroups, compareVersions, formatReleaseDate, newestEntry, whatsNewDue } from "./release-notes";

const entry = (version: string, changes: ChangeLogEntry["changes"] = []): ChangeLogEntry => ({ version, date: "2026-01-01", changes });

describe("the change log", () => {
  it("holds eight entries, newest first, from v0.9.0 to v0.9.7", () => {
    expect(CHANGE_LOG.map((e) => e.version)).toEqual([7, 6, 5, 4, 3, 2, 1, 0].map((n) => `Beta - v0.9.${n}`));
    const dates = CHANGE_LOG.map((e) => e.date);
    expect(dates.every((date) => formatReleaseDate(date) !== "")).toBe(true);
    expect([...dates].sort().reverse()).toEqual(dates);
    expect(new Set(dates).size).toBe(dates.length);
  });

  it("opens with v0.9.7 of 21 September 2026 and its 5 new, 9 improved, 13 fixed and 2 removed changes", () => {
    const newest = newestEntry(CHANGE_LOG)!;
    expect(newest.date).toBe("2026-09-21");
    expect(changeGroups(newest).map((group) => [group.label, group.items.length])).toEqual([
      ["New", 5],
      ["Improved", 9],
      ["Fixed", 13],
      ["Removed", 2],
    ]);
  });

  it("starts with v0.9.0 of 1 August 2026: ten highlights and no changes", () => {
    const oldest = CHANGE_LOG[CHANGE_LOG.length - 1];
    expect(oldest.date).toBe("2026-08-01");
    expect(oldest.highlights).toHaveLength(10);
    expect(changeGroups(oldest)).toEqual([]);
  });
});

describe("change groups", () => {
  it("follow the order new, improved, fixed, removed and keep the entry's order inside a group", () => {
    const mixed = entry("Beta - v1.0.0", [
      { type: "fixed", text: "f1" },
      { type: "removed", text: "r1" },
      { type: "new", text: "n1" },
      { type: "fixed", text: "f2" },
      { type: "new", text: "n2" },
    ]);
    expect(changeGroups(mixed).map((group) => [group.type, group.items.map((i) => i.text)])).toEqual([
      ["new", ["n1", "n2"]],
      ["fixed", ["f1", "f2"]],
      ["removed", ["r1"]],
    ]);
  });

  it("are a single group for an entry of fixes only", () => {
    const fixes = entry("Beta - v1.0.1", [
      { type: "fixed", text: "a" },
      { type: "fixed", text: "b" },
    ]);
    expect(changeGroups(fixes).map((group) => group.label)).toEqual(["Fixed"]);
  });
});

describe("versions", () => {
  it.each([
    ["Beta - v0.9.10", "Beta - v0.9.7", 1],
    ["Beta - v0.9.7", "Beta - v0.9.10", -1],
    ["Beta - v0.9.7", "0.9.7", 0],
    ["Beta - v1.0", "Beta - v0.9.99", 1],
    ["Beta - v1.0", "Beta - v1.0.0", 0],
    ["Beta - v0.10.0", "Beta - v0.9.9", 1],
    ["Beta", "Beta - v0.9.7", null],
  ])("%s against %s is %s", (a, b, order) => {
    expect(compareVersions(a, b)).toBe(order);
  });
});

describe("when what's-new opens by itself", () => {
  const log = [entry("Beta - v0.9.7"), entry("Beta - v0.9.6")];
  it.each([
    { lastSeen: null, due: true, why: "never closed" },
    { lastSeen: "Beta - v0.9.6", due: true, why: "an older version seen" },
    { lastSeen: "Beta - v0.9.7", due: false, why: "the newest version seen" },
    { lastSeen: "Beta - v0.9.10", due: false, why: "a newer build's notes seen" },
    { lastSeen: "0.9.7", due: true, why: "the same number under another name" },
    { lastSeen: "garbage", due: true, why: "an unreadable value" },
  ])("$why: $due", ({ lastSeen, due }) => {
    expect(whatsNewDue(lastSeen, log)).toBe(due);
  });

  it("never with an empty change log", () => {
    expect(whatsNewDue(null, [])).toBe(false);
    expect(newestEntry([])).toBeUndefined();
  });
});

// Runs under several time zones (see the package's test script): the written day
// must not move a day back west of UTC nor forward east of it.
describe("the release date", () => {
  it.each([
    ["2026-09-21", "21 September 2026"],
    ["2026-08-01", "1 August 2026"],
    ["2026-01-01", "1 January 2026"],
    ["2026-12-31", "31 December 2026"],
    ["2028-02-29", "29 February 2028"],
  ])("%s reads %s", (key, shown) => {
    expect(formatReleaseDate(key)).toBe(shown);
  });

  it.each(["2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-9-21", "21/09/2026", ""])("%s is no day and shows nothing", (key) => {
    expect(formatReleaseDate(key)).toBe("");
  });
});
