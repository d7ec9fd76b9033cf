import { describe, expect, it } from "vitest";
import { avatarInitials, displayNameOf } from "./initials";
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

describe("avatar initials", () => {
  it.each([
    ["Ada", "ada@example.com", "AD"],
    ["42", "x@y.z", "42"],
    ["é", "", "É"],
    ["", "mike.b@example.com", "MI"],
    ["   ", "q@example.com", "Q"],
    ["", "", "YO"],
    [null, null, "YO"],
  ])("name %j and e-mail %j give %s", (name, email, initials) => {
    expect(avatarInitials(name, email)).toBe(initials);
  });

  it("takes the account's first name before the remembered one", () => {
    expect(displayNameOf({ user_metadata: { first_name: "Lin" } }, "Old")).toBe("Lin");
    expect(displayNameOf({ user_metadata: {} }, "Old")).toBe("Old");
    expect(displayNameOf(null, null)).toBe("");
  });
});
