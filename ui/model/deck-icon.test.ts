import { describe, expect, it } from "vitest";
import { DECK_ICONS, ICON_COLOURS } from "./defaults";
import { iconTint, isIconName } from "./deck-icon";

describe("deck icons", () => {
  it.each([
    { emoji: "mappin", icon: true },
    { emoji: "brain", icon: true },
    { emoji: "🧠", icon: false },
    { emoji: "Brain", icon: false },
    { emoji: "", icon: false },
    { emoji: undefined, icon: false },
  ])("$emoji is drawn as an icon: $icon", ({ emoji, icon }) => {
    expect(isIconName(emoji)).toBe(icon);
  });

  it("names only icons and colours that the pickers can show", () => {
    expect(DECK_ICONS).toHaveLength(32);
    expect(DECK_ICONS.every((name) => isIconName(name))).toBe(true);
    expect(ICON_COLOURS).toHaveLength(20);
    expect(ICON_COLOURS.every((colour) => /^#[0-9a-f]{6}$/.test(colour))).toBe(true);
  });

  it.each([
    { colour: "", foreground: "var(--accent)", background: "var(--accent-soft)" },
    { colour: undefined, foreground: "var(--accent)", background: "var(--accent-soft)" },
    { colour: "  #FFF ", foreground: "#fff", background: "var(--white-icon-bg-dark, color-mix(in srgb, #d4d4d4 12%, transparent))" },
    { colour: "#FFFFFF", foreground: "#ffffff", background: "var(--white-icon-bg-dark, color-mix(in srgb, #d4d4d4 12%, transparent))" },
    { colour: "#38BDF8", foreground: "#38bdf8", background: "color-mix(in srgb, #38bdf8 12%, transparent)" },
  ])("tint of $colour", ({ colour, foreground, background }) => {
    expect(iconTint(colour)).toEqual({ foreground, background });
  });
});
