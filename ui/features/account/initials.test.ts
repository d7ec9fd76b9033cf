import { describe, expect, it } from "vitest";
import { displayNameOf, profileInitials, railInitials } from "./initials";

describe("rail initials", () => {
  it.each([
    ["Ada", "ada@example.com", "AD"],
    ["42", "x@example.com", "42"],
    ["", "zoe.smith@example.com", "ZO"],
    ["", "", "YO"],
    ["", null, "YO"],
    ["é", "a@b.c", "É"],
  ])("name %j, e-mail %j gives %j", (name, email, expected) => {
    expect(railInitials(name, email)).toBe(expected);
  });
});

describe("profile initials", () => {
  it.each([
    ["Ada Lovelace", "a@b.c", "AD"],
    ["42", "bob@example.com", "?"],
    ["", "bob@example.com", "BO"],
    ["J. R.", "", "JR"],
    ["", "", "?"],
    ["", "9@1.2", "?"],
  ])("name %j, e-mail %j gives %j", (name, email, expected) => {
    expect(profileInitials(name, email)).toBe(expected);
  });
});

describe("display name", () => {
  it("prefers the account's first name, then the stored one, then empty", () => {
    expect(displayNameOf({ user_metadata: { first_name: "Ann" } }, "Old")).toBe("Ann");
    expect(displayNameOf({ user_metadata: { first_name: "" } }, "Old")).toBe("Old");
    expect(displayNameOf({ user_metadata: {} }, null)).toBe("");
    expect(displayNameOf(null, "Stored")).toBe("Stored");
  });
});
