import { describe, expect, it } from "vitest";
import { isRailButtonCurrent, railDestinations, screenHasRail } from "./rail";
import { REGISTRY } from "./registry";

const { main, foot } = railDestinations(REGISTRY);
const button = (label: string) => [...main, ...foot].find((d) => d.rail.label === label)!;

describe("rail", () => {
  it("shows the six destinations in order, and the profile at its foot", () => {
    expect(main.map((d) => d.rail.label)).toEqual(["Home", "Decks", "Stats", "Create", "Import", "Settings"]);
    expect(foot.map((d) => d.screen)).toEqual(["screen-profile"]);
  });

  it("marks the button of the current screen, and Decks on the deck screen", () => {
    expect(isRailButtonCurrent(button("Home"), "screen-home")).toBe(true);
    expect(isRailButtonCurrent(button("Decks"), "screen-deck")).toBe(true);
    expect(isRailButtonCurrent(button("Decks"), "screen-decks")).toBe(true);
    expect(isRailButtonCurrent(button("Stats"), "screen-deck")).toBe(false);
    expect(isRailButtonCurrent(button("Settings"), "screen-profile")).toBe(false);
  });

  it("is shown on the main destinations only", () => {
    expect(["screen-home", "screen-deck", "screen-profile", "screen-create"].every((s) => screenHasRail(s))).toBe(true);
    expect(["screen-splash", "screen-auth", "screen-study", "screen-complete", "screen-nope"].some((s) => screenHasRail(s))).toBe(false);
  });
});
