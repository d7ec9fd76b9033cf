import { describe, expect, it } from "vitest";
import { REGISTRY } from "./registry";

describe("registry", () => {
  it("declares every screen but the splash once, and each key and command once", () => {
    const screens = REGISTRY.destinations.map((d) => d.screen);
    expect([...screens].sort()).toEqual([
      "screen-auth",
      "screen-complete",
      "screen-create",
      "screen-deck",
      "screen-decks",
      "screen-home",
      "screen-import",
      "screen-profile",
      "screen-recovery",
      "screen-settings",
      "screen-stats",
      "screen-study",
    ]);
    const keys = REGISTRY.destinations.flatMap((d) => (d.navigationKey ? [d.navigationKey.key] : []));
    expect(new Set(keys).size).toBe(keys.length);
    const ids = [...REGISTRY.commands, ...REGISTRY.deckCommands].map((c) => c.id);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it("lets only the sign-in screen be reached without an account; the recovery screen only from boot", () => {
    expect(REGISTRY.destinations.filter((d) => !d.needsUser).map((d) => d.screen)).toEqual(["screen-auth", "screen-recovery"]);
    const recovery = REGISTRY.destinations.find((d) => d.screen === "screen-recovery")!;
    expect([recovery.rail, recovery.palette, recovery.navigationKey, recovery.holdsKeys]).toEqual([undefined, undefined, undefined, true]);
  });
});
