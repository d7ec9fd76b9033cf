import { describe, expect, it } from "vitest";
import { isRailItemCurrent, screenHasRail } from "./rail";

describe("rail", () => {
  it("marks the item whose id is the screen's name, and Decks on the deck screen", () => {
    expect(isRailItemCurrent("home", "screen-home")).toBe(true);
    expect(isRailItemCurrent("decks", "screen-deck")).toBe(true);
    expect(isRailItemCurrent("decks", "screen-decks")).toBe(true);
    expect(isRailItemCurrent("stats", "screen-deck")).toBe(false);
    expect(isRailItemCurrent("settings", "screen-profile")).toBe(false);
  });

  it("is shown on the main destinations only", () => {
    expect(["screen-home", "screen-deck", "screen-profile", "screen-create"].every(screenHasRail)).toBe(true);
    expect(["screen-splash", "screen-auth", "screen-study", "screen-complete", "screen-nope"].some(screenHasRail)).toBe(false);
  });
});
