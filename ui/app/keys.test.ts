import { describe, expect, it } from "vitest";
import { decideGlobalKey, type KeyContext } from "./keys";

const base: KeyContext = {
  screen: "screen-home",
  inTextField: false,
  paletteOpen: false,
  shortcutsOpen: false,
  newDeckOpen: false,
};
const ctrl = (key: string) => ({ key, ctrlKey: true, metaKey: false });
const plain = (key: string) => ({ key, ctrlKey: false, metaKey: false });

describe("global key handling", () => {
  it("Escape closes the first open overlay in order and keeps its default", () => {
    const all = { ...base, paletteOpen: true, shortcutsOpen: true, newDeckOpen: true };
    expect(decideGlobalKey(plain("Escape"), all)).toEqual({ action: { kind: "close-palette" }, preventDefault: false });
    expect(decideGlobalKey(plain("Escape"), { ...all, paletteOpen: false }).action.kind).toBe("close-shortcuts");
    expect(decideGlobalKey(plain("Escape"), { ...base, newDeckOpen: true }).action.kind).toBe("close-new-deck");
    expect(decideGlobalKey(plain("Escape"), base).action.kind).toBe("none");
  });

  it("Ctrl+K opens the palette everywhere, also with Command, in text fields and on the study screen", () => {
    for (const ctx of [base, { ...base, inTextField: true }, { ...base, screen: "screen-study" }]) {
      expect(decideGlobalKey(ctrl("k"), ctx)).toEqual({ action: { kind: "open-palette" }, preventDefault: true });
    }
    expect(decideGlobalKey({ key: "K", ctrlKey: false, metaKey: true }, base).action.kind).toBe("open-palette");
  });

  it.each([
    [",", "screen-settings"],
    ["i", "screen-import"],
    ["d", "screen-decks"],
    ["H", "screen-home"],
  ])("Ctrl+%s navigates to %s outside text fields and the study screen", (key, screen) => {
    expect(decideGlobalKey(ctrl(key), base)).toEqual({ action: { kind: "navigate", screen }, preventDefault: true });
    expect(decideGlobalKey(ctrl(key), { ...base, inTextField: true })).toEqual({ action: { kind: "none" }, preventDefault: false });
    expect(decideGlobalKey(ctrl(key), { ...base, screen: "screen-study" }).action.kind).toBe("none");
  });

  it("F11 toggles full screen on the study screen but not in a text field", () => {
    expect(decideGlobalKey(plain("F11"), { ...base, screen: "screen-study" })).toEqual({
      action: { kind: "toggle-fullscreen" },
      preventDefault: true,
    });
    expect(decideGlobalKey(plain("F11"), { ...base, inTextField: true }).action.kind).toBe("none");
  });

  it("ignores letters without Ctrl and unknown Ctrl combinations", () => {
    expect(decideGlobalKey(plain("d"), base).action.kind).toBe("none");
    expect(decideGlobalKey(ctrl("z"), base)).toEqual({ action: { kind: "none" }, preventDefault: false });
  });
});
