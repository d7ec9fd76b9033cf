import { describe, expect, it } from "vitest";
import { testDeck } from "../decks/test-decks";
import { historyRowParts, historySummary, relativeTime, reusedSettings, withoutRow, type GenerationRow } from "./history";
import { addButtonLabel, generatedHeading, styleLabel, typeBadge, viewAllLabel } from "./texts";

const NOW = Date.parse("2024-05-10T12:00:00.000Z");
const ago = (ms: number) => new Date(NOW - ms).toISOString();
const MIN = 60_000;
const HOUR = 60 * MIN;

const row = (fields: Partial<GenerationRow> = {}): GenerationRow => ({
  id: "g1",
  deck_name: "Biology",
  deck_id: null,
  card_count: 10,
  generation_mode: "mixed",
  created_at: ago(5 * MIN),
  ...fields,
});

it.each([
  [0, "just now"],
  [59_000, "just now"],
  [90_000, "1 min ago"],
  [59 * MIN, "59 min ago"],
  [60 * MIN, "1h ago"],
  [23 * HOUR + 59 * MIN, "23h ago"],
  [25 * HOUR, "Yesterday"],
  [47 * HOUR, "Yesterday"],
  [49 * HOUR, "2 days ago"],
  [30 * 24 * HOUR, "30 days ago"],
  [-5 * MIN, "just now"],
])("a generation %d ms old was %j", (age, text) => {
  expect(relativeTime(ago(age), NOW)).toBe(text);
});

it("an unreadable time shows a dash", () => {
  expect(relativeTime("not a date", NOW)).toBe("—");
});

describe("the summary", () => {
  it.each([
    [[], { total: 0, average: 0, lastUsed: "—" }],
    [[row({ card_count: 10 })], { total: 10, average: 10, lastUsed: "5 min ago" }],
    [[row({ card_count: 10, created_at: ago(2 * HOUR) }), row({ card_count: 5 }), row({ card_count: 6 })], { total: 21, average: 7, lastUsed: "2h ago" }],
    [[row({ card_count: 10 }), row({ card_count: 5 })], { total: 15, average: 8, lastUsed: "5 min ago" }],
    [[row({ card_count: Number.NaN }), row({ card_count: 4 })], { total: 4, average: 2, lastUsed: "5 min ago" }],
  ])("of %o is %o", (rows, summary) => {
    expect(historySummary(rows, NOW)).toEqual(summary);
  });

  it("is recomputed over the rows left after a deletion", () => {
    const rows = [row({ id: "a", card_count: 1, created_at: ago(MIN) }), row({ id: "b", card_count: 20, created_at: ago(3 * HOUR) })];
    expect(historySummary(withoutRow(rows, "a"), NOW)).toEqual({ total: 20, average: 20, lastUsed: "3h ago" });
  });
});

it.each([
  [row({ card_count: 1, generation_mode: "fill-in-blank" }), ["1 card", "Fill in blank", "5 min ago"]],
  [row({ card_count: 12, generation_mode: "quiz", created_at: ago(25 * HOUR) }), ["12 cards", "Quiz", "Yesterday"]],
  [row({ card_count: 3, generation_mode: "essay" }), ["3 cards", "essay", "5 min ago"]],
])("the row %o reads %o", (generation, parts) => {
  expect(historyRowParts(generation, NOW)).toEqual(parts);
});

describe("reusing a generation's settings", () => {
  const decks = [testDeck({ id: "bio" })];
  it.each([
    [row({ generation_mode: "quiz", deck_id: "bio" }), { style: "quiz", target: "bio" }],
    [row({ generation_mode: "simple", deck_id: "gone", deck_name: "Old deck" }), { style: "simple", target: "new", newDeckName: "Old deck" }],
    [row({ generation_mode: "mixed", deck_id: "", deck_name: "  AI Generated " }), { style: "mixed", target: "new", newDeckName: "AI Generated" }],
    [row({ generation_mode: "essay", deck_id: null, deck_name: "z".repeat(60) }), { target: "new", newDeckName: "z".repeat(50) }],
  ])("%o sets %o", (generation, settings) => {
    expect(reusedSettings(generation, decks)).toEqual(settings);
  });
});

it.each([
  [typeBadge("tf"), "T/F"],
  [typeBadge("mc"), "MC"],
  [typeBadge("image"), "image"],
  [styleLabel("fill-in-blank"), "Fill in blank"],
  [generatedHeading(1), "Generated 1 card"],
  [generatedHeading(7), "Generated 7 cards"],
  [addButtonLabel(1, "AI Generated"), "Add 1 card to AI Generated"],
  [addButtonLabel(4, "Biology"), "Add 4 cards to Biology"],
  [viewAllLabel(4), "View all 4 generations"],
])("%j reads %j", (text, expected) => {
  expect(text).toBe(expected);
});
