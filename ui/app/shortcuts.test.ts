import { describe, expect, it } from "vitest";
import { REGISTRY } from "./registry";
import { shortcutGroups } from "./shortcuts";

describe("shortcuts dialog", () => {
  it("lists the global keys, then the study session's keys", () => {
    const groups = shortcutGroups(REGISTRY);
    expect(groups.map((g) => g.title)).toEqual(["Global", "Study session", "Study session · by question type"]);
    expect(groups[0]!.rows.map((row) => `${row.keys.join(" ")} ${row.action}`)).toEqual([
      "Ctrl+K Command palette",
      "Ctrl+, Settings",
      "Ctrl+D All decks",
      "Ctrl+H Home",
      "Ctrl+I Import",
      "F11 Toggle fullscreen",
      "Esc Close modal",
    ]);
    expect(groups[1]!.rows[0]).toEqual({ keys: ["Space", "Enter"], action: "Flip card" });
  });
});
