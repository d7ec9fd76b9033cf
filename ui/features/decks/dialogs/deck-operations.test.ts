import { beforeEach, describe, expect, it, vi } from "vitest";
import { freshAppData } from "../../../model/defaults";
import { testCard } from "../../../model/cards/test-cards";
import { MERGE_BLOCKED_MESSAGE } from "../../../model/decks";
import { testDeck } from "../../../model/decks/test-decks";
import type { StudySession } from "../../../model/types";
import { useAppStore } from "../../../store/store";
import { createDeck, deleteDeck, duplicateDeck, mergeDecks, mergeRefused, updateDeck } from "./deck-operations";

vi.mock("../../../platform/native", () => ({ invoke: async () => true }));

const target = testDeck({ name: "Target", cards: [testCard({ id: "shared" })] });
const source = testDeck({ name: "Source", cards: [testCard({ id: "shared" }), testCard({ id: "own" })] });
const other = testDeck({ name: "Other" });

const state = () => useAppStore.getState();
const names = () => state().appData!.decks.map((deck) => deck.name);
const lastToast = () => state().toasts.at(-1)?.msg;

beforeEach(() => {
  useAppStore.setState({
    appData: { ...freshAppData(), decks: [target, source, other] },
    isDataLoaded: true,
    screen: "screen-decks",
    currentDeckId: null,
    studySession: null,
    toasts: [],
  });
});

describe("deck operations", () => {
  it("creates a deck from the dialog's values and ignores a blank name", () => {
    expect(createDeck({ name: "   ", subject: "", description: "", emoji: "brain", iconColor: "#ffffff" })).toBe(false);
    expect(names()).toEqual(["Target", "Source", "Other"]);
    expect(createDeck({ name: " Renal ", subject: " Bio ", description: "", emoji: "heart", iconColor: "#ef4444" })).toBe(true);
    expect(state().appData!.decks[3]).toMatchObject({ name: "Renal", subject: "Bio", emoji: "heart", iconColor: "#ef4444", cards: [] });
    expect(state().appData!.decks[3]).not.toHaveProperty("description");
    expect(lastToast()).toBe('"Renal" created');
    expect(state().screen).toBe("screen-decks");
  });

  it("refuses a merge while the session record names either deck, at the start and at the choice", () => {
    useAppStore.setState({ studySession: { deckId: source.id } as StudySession });
    expect(mergeRefused(target.id)).toBe(false);
    expect(mergeRefused(target.id, source.id)).toBe(true);
    expect(mergeDecks(target.id, source.id)).toBe(false);
    expect(lastToast()).toBe(MERGE_BLOCKED_MESSAGE);
    expect(names()).toEqual(["Target", "Source", "Other"]);
    useAppStore.setState({ studySession: { deckId: target.id } as StudySession });
    expect(mergeRefused(target.id)).toBe(true);
  });

  it("merges the source into the target and shows the target", () => {
    expect(mergeDecks(target.id, source.id)).toBe(true);
    expect(names()).toEqual(["Target", "Other"]);
    const merged = state().appData!.decks[0]!;
    expect(merged.id).toBe(target.id);
    const [kept, renamed, own] = merged.cards.map((card) => card.id);
    expect([kept, own, merged.cards.length]).toEqual(["shared", "own", 3]);
    expect(renamed).not.toBe("shared");
    expect(lastToast()).toBe('"Source" merged into "Target"');
    expect([state().currentDeckId, state().screen]).toEqual([target.id, "screen-deck"]);
  });

  it("duplicates a deck and shows the copy; deleting the current deck forgets it", () => {
    const copy = duplicateDeck(source.id)!;
    expect(names()).toEqual(["Target", "Source", "Other", "Source (copy)"]);
    expect(lastToast()).toBe('"Source" duplicated');
    expect([state().currentDeckId, state().screen]).toEqual([copy.id, "screen-deck"]);

    deleteDeck(copy.id);
    expect(names()).toEqual(["Target", "Source", "Other"]);
    expect(lastToast()).toBe('"Source (copy)" deleted');
    expect([state().currentDeckId, state().screen]).toEqual([null, "screen-decks"]);
  });

  it("saves an edit only with a name and only to a deck that exists", () => {
    const values = { name: "", subject: "", description: "", emoji: "brain", iconColor: "#ffffff" };
    expect(updateDeck(other.id, values)).toBe(false);
    expect(updateDeck("gone", { ...values, name: "X" })).toBe(false);
    expect(names()).toEqual(["Target", "Source", "Other"]);
    expect(updateDeck(other.id, { ...values, name: "Renamed" })).toBe(true);
    expect(names()).toEqual(["Target", "Source", "Renamed"]);
    expect(lastToast()).toBe("Deck updated");
  });
});
