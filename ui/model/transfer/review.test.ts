import { describe, expect, it } from "vitest";
import { testDeck } from "../decks/test-decks";
import {
  addButtonLabel, canAdd, extractedHeading, keepToggleTitle, previewPosition, previewTags, readingLabel,
  selectionSummary, startReview, stepMarks, targetOptions, toggleSelected,
} from "./review";

describe("import screen review", () => {
  it("opens with every preview kept and a new deck named after the source", () => {
    const review = startReview({ sourceName: "CSV import", previews: [{ front: "a", back: "b", tags: [] }, { front: "c", back: "d", tags: [] }] });
    expect(review).toEqual({ selected: new Set([0, 1]), target: "new", newDeckName: "CSV import" });
    const one = toggleSelected(review.selected, 0);
    expect([...one]).toEqual([1]);
    expect([...toggleSelected(one, 0)].sort()).toEqual([0, 1]);
    expect([...review.selected]).toEqual([0, 1]);
  });

  it("labels the steps, counts and rows", () => {
    expect(stepMarks("source")).toEqual(["current", "ahead", "ahead"]);
    expect(stepMarks("review")).toEqual(["done", "done", "current"]);
    expect([readingLabel({ kind: "csv", sourceName: "CSV import" }), readingLabel({ kind: "anki", sourceName: "x" }), readingLabel({ kind: "kivora", sourceName: "Renal" })])
      .toEqual(["Reading spreadsheet...", "Reading Anki deck...", "Reading Renal..."]);
    expect([extractedHeading(1), extractedHeading(12), addButtonLabel(1), addButtonLabel(0)]).toEqual(["Extracted 1 card", "Extracted 12 cards", "Add 1 card", "Add 0 cards"]);
    expect([selectionSummary(12, 12), selectionSummary(3, 12)]).toEqual([null, "3 of 12 selected"]);
    expect([canAdd(0, false), canAdd(2, true), canAdd(2, false)]).toEqual([false, false, true]);
    expect([keepToggleTitle(true), keepToggleTitle(false)]).toEqual(["Discard this card", "Keep this card"]);
    expect([previewPosition(0), previewPosition(99)]).toEqual(["01", "100"]);
    expect(previewTags(["a", "b", "c"])).toBe("a b");
  });

  it("offers a new deck, then every deck with an older emoji before its name", () => {
    const decks = [testDeck({ id: "d1", name: "Renal", emoji: "mappin" }), testDeck({ id: "d2", name: "Bio", emoji: "🧬" })];
    expect(targetOptions(decks)).toEqual([{ value: "new", label: "+ New deck" }, { value: "d1", label: "Renal" }, { value: "d2", label: "🧬 Bio" }]);
  });
});
