import { describe, expect, it } from "vitest";
import { freshAppData } from "./defaults";
import type { AppData } from "./types";
import { upgradeDocument } from "./upgrades";

describe("upgrading an older history", () => {
  it("turns a plain day count into reviews without accuracy data and leaves entries alone", () => {
    const data: AppData = freshAppData();
    const entry = { cardsReviewed: 4, xpGained: 30, correctCount: 3, totalCount: 4, focusMs: 900 };
    Object.assign(data.stats.dailyHistory, { "2024-05-01": 12, "2024-05-02": 0, "2024-05-03": entry });

    upgradeDocument(data);

    expect(data.stats.dailyHistory).toEqual({
      "2024-05-01": { cardsReviewed: 12, xpGained: 0, correctCount: 0, totalCount: 0 },
      "2024-05-02": { cardsReviewed: 0, xpGained: 0, correctCount: 0, totalCount: 0 },
      "2024-05-03": entry,
    });
  });
});
