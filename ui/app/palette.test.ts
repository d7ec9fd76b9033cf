import { describe, expect, it } from "vitest";
import { toggledTheme } from "../kit/theme";
import { buildPaletteItems, filterPaletteEntries, moveHighlight } from "./palette";
import { REGISTRY } from "./registry";

const decks = [
  { id: "d1", name: "Spanish DECK" },
  { id: "d2", name: "Anatomy" },
  { id: "d3", name: "Mydeck" },
];

const signedIn = (list = decks) => buildPaletteItems(REGISTRY, { signedIn: true, decks: list });

describe("command palette", () => {
  it("lists the destinations and commands, then Study and View per deck", () => {
    const labels = signedIn().map((e) => e.label);
    expect(labels.slice(0, 10)).toEqual([
      "Go to Home",
      "Go to Decks",
      "Go to Stats",
      "Go to Import",
      "Go to Settings",
      "Go to Profile",
      "New deck",
      "Import cards",
      "Toggle theme",
      "Export all decks",
    ]);
    expect(labels.slice(10)).toEqual([
      "Study Spanish DECK",
      "View Spanish DECK",
      "Study Anatomy",
      "View Anatomy",
      "Study Mydeck",
      "View Mydeck",
    ]);
    expect(signedIn()[0]!.action).toEqual({ kind: "go", screen: "screen-home" });
  });

  it("offers nothing that leaves the sign-in screen while signed out", () => {
    const items = buildPaletteItems(REGISTRY, { signedIn: false, decks });
    expect(items.map((e) => e.label)).toEqual(["Toggle theme"]);
  });

  it("filters case-insensitively on the trimmed query, keeping list order", () => {
    const entries = signedIn();
    expect(filterPaletteEntries(entries, "  DECK ").map((e) => e.label)).toEqual([
      "Go to Decks",
      "New deck",
      "Export all decks",
      "Study Spanish DECK",
      "View Spanish DECK",
      "Study Mydeck",
      "View Mydeck",
    ]);
    expect(filterPaletteEntries(entries, "   ")).toHaveLength(entries.length);
    expect(filterPaletteEntries(entries, "zzz")).toEqual([]);
  });

  it("keeps entries of two decks with the same name apart", () => {
    const keys = signedIn([
      { id: "a", name: "Same" },
      { id: "b", name: "Same" },
    ]).map((e) => e.key);
    expect(new Set(keys).size).toBe(keys.length);
  });

  it("stops the highlight at both ends", () => {
    expect(moveHighlight(4, 1, 5)).toBe(4);
    expect(moveHighlight(0, -1, 5)).toBe(0);
    expect(moveHighlight(2, 1, 5)).toBe(3);
    expect(moveHighlight(0, 1, 0)).toBe(0);
  });

  it("toggles to light from dark or unset, else to dark", () => {
    expect(toggledTheme("dark")).toBe("light");
    expect(toggledTheme(undefined)).toBe("light");
    expect(toggledTheme("light")).toBe("dark");
  });
});
