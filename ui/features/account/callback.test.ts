import { describe, expect, it } from "vitest";
import { firstNameFromProvider, isNewAccount, parseCallback } from "./callback";

describe("callback addresses", () => {
  it.each([
    ["kivora://auth/callback?code=abc-123", { kind: "code", code: "abc-123" }],
    ["kivora://auth/callback?state=x&code=a%2Fb&z=1", { kind: "code", code: "a/b" }],
    ["kivora://auth/callback?code=abc#frag=1", { kind: "code", code: "abc" }],
    [
      "kivora://auth/callback#access_token=AT&expires_in=3600&refresh_token=RT&token_type=bearer&type=recovery",
      { kind: "tokens", accessToken: "AT", refreshToken: "RT", recovery: true },
    ],
    [
      "kivora://auth/callback?type=recovery#access_token=AT&refresh_token=RT",
      { kind: "tokens", accessToken: "AT", refreshToken: "RT", recovery: true },
    ],
    [
      "kivora://auth/callback?type=recovery#access_token=AT&refresh_token=RT&type=signup",
      { kind: "tokens", accessToken: "AT", refreshToken: "RT", recovery: false },
    ],
    ["kivora://auth/callback#access_token=AT", { kind: "invalid", recovery: false }],
    [
      "kivora://auth/callback?error=server_error&error_code=provider_disabled&error_description=Unsupported",
      { kind: "invalid", recovery: false },
    ],
    ["kivora://auth/callback", { kind: "invalid", recovery: false }],
    ["kivora://auth/callback?code=%E0%A4%A", { kind: "invalid", recovery: false }],
    ["kivora://reset?type=recovery", { kind: "stored-session", recovery: true }],
    ["kivora://open?type=magiclink", { kind: "stored-session", recovery: false }],
    ["kivora://decks/open", { kind: "ignore" }],
    ["", { kind: "ignore" }],
  ])("%s", (address, expected) => {
    expect(parseCallback(address)).toEqual(expected);
  });
});

describe("browser sign-in welcome", () => {
  it("counts an account as new when this is its first sign-in", () => {
    expect(isNewAccount({ created_at: "2024-01-01T00:00:00Z" })).toBe(true);
    expect(isNewAccount({ created_at: "2024-01-01T00:00:00Z", last_sign_in_at: "2024-01-01T00:00:00Z" })).toBe(true);
    expect(isNewAccount({ created_at: "2024-01-01T00:00:00Z", last_sign_in_at: "2024-03-01T10:00:00Z" })).toBe(false);
  });

  it("takes the first word of the provider's full name, else of its name", () => {
    expect(firstNameFromProvider({ full_name: "Grace Brewster Hopper", name: "G" })).toBe("Grace");
    expect(firstNameFromProvider({ full_name: "", name: "Alan Turing" })).toBe("Alan");
    expect(firstNameFromProvider({})).toBe("");
    expect(firstNameFromProvider(null)).toBe("");
  });
});
