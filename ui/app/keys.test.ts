import { describe, expect, it } from "vitest";
import { decideGlobalKey, navigationBindings, type KeyContext } from "./keys";
import { REGISTRY } from "./registry";

const bindings = navigationBindings(REGISTRY.destinations);
const base: KeyContext = { inTextField: false, screenHoldsKeys: false, signedIn: true };
const ctrl = (key: string) => ({ key, ctrlKey: true, metaKey: false });
const plain = (key: string) => ({ key, ctrlKey: false, metaKey: false });
const decide = (press: Parameters<typeof decideGlobalKey>[0], ctx: KeyContext) => decideGlobalKey(press, ctx, bindings);

describe("global key handling", () => {
  it("Ctrl+K opens the palette everywhere, also with Command, in text fields, on the study screen and signed out", () => {
    for (const ctx of [base, { ...base, inTextField: true }, { ...base, screenHoldsKeys: true }, { ...base, signedIn: false }]) {
      expect(decide(ctrl("k"), ctx)).toEqual({ action: { kind: "open-palette" }, preventDefault: true });
    }
    expect(decide({ key: "K", ctrlKey: false, metaKey: true }, base).action.kind).toBe("open-palette");
  });

  it.each([
    [",", "screen-settings"],
    ["i", "screen-import"],
    ["d", "screen-decks"],
    ["H", "screen-home"],
  ])("Ctrl+%s navigates to %s for a signed-in user outside text fields and the study screen", (key, screen) => {
    expect(decide(ctrl(key), base)).toEqual({ action: { kind: "navigate", screen }, preventDefault: true });
    expect(decide(ctrl(key), { ...base, inTextField: true })).toEqual({ action: { kind: "none" }, preventDefault: false });
    expect(decide(ctrl(key), { ...base, screenHoldsKeys: true }).action.kind).toBe("none");
    expect(decide(ctrl(key), { ...base, signedIn: false })).toEqual({ action: { kind: "none" }, preventDefault: false });
  });

  it("F11 toggles full screen on the study screen but not in a text field", () => {
    expect(decide(plain("F11"), { ...base, screenHoldsKeys: true })).toEqual({
      action: { kind: "toggle-fullscreen" },
      preventDefault: true,
    });
    expect(decide(plain("F11"), { ...base, inTextField: true }).action.kind).toBe("none");
  });

  it("ignores letters without Ctrl, unknown Ctrl combinations and Escape", () => {
    expect(decide(plain("d"), base).action.kind).toBe("none");
    expect(decide(ctrl("z"), base)).toEqual({ action: { kind: "none" }, preventDefault: false });
    expect(decide(plain("Escape"), base)).toEqual({ action: { kind: "none" }, preventDefault: false });
  });
});
