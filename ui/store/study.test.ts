import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { testCard } from "../model/cards/test-cards";
import { testDeck } from "../model/decks/test-decks";
import { freshAppData } from "../model/defaults";
import { createSession } from "../model/study/session";
import type { AppData, StudySession } from "../model/types";
import { LOCAL_KEYS } from "../platform/local-storage";
import { createAppStore } from "./store";
import { type MapStorage, installFakes } from "./test-support";

vi.mock("../platform/native", async () => (await import("./test-support")).fakeNative);

let storage: MapStorage;

beforeEach(() => {
  ({ storage } = installFakes());
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** A store holding one deck of `count` new cards and a session over them in `mode`. */
function studying(count: number, mode = "classic") {
  const deck = testDeck({ cards: Array.from({ length: count }, () => testCard()) });
  const data: AppData = { ...freshAppData(), decks: [deck] };
  const store = createAppStore({ call: async () => true, schedule: () => () => undefined, closing: null });
  store.setState({ appData: data, isDataLoaded: true });
  const session = createSession({ deckId: deck.id, mode, cards: deck.cards, goalCount: 0, deckColour: "#f0f0f0", now: Date.now() });
  store.getState().startStudySession(session);
  return { store, deck };
}

const record = (key: string): unknown => {
  const text = storage.getItem(key);
  return text === null ? null : JSON.parse(text);
};

describe("the study session's local records", () => {
  it("keeps the resume record after each answer and drops both records when the session finishes", () => {
    storage.setItem(LOCAL_KEYS.sessionTimer, JSON.stringify({ remainingSeconds: 3, savedAt: 1 }));
    const { store, deck } = studying(2, "speed");
    // A fresh start forgets the clock of an older session.
    expect(record(LOCAL_KEYS.sessionTimer)).toBeNull();
    expect(store.getState().screen).toBe("screen-study");
    expect(store.getState().currentDeckId).toBe(deck.id);

    store.getState().answerCard(4);
    expect((record(LOCAL_KEYS.sessionResume) as StudySession).currentIndex).toBe(1);
    expect(record(LOCAL_KEYS.sessionTimer)).toMatchObject({ remainingSeconds: store.getState().appData!.settings.speedRoundSpeed });
    expect(store.getState().studyUndo).not.toBeNull();

    store.getState().answerCard(5);
    expect(record(LOCAL_KEYS.sessionResume)).toBeNull();
    expect(record(LOCAL_KEYS.sessionTimer)).toBeNull();
    expect(store.getState().screen).toBe("screen-complete");
    const { studySession, appData } = store.getState();
    expect(studySession).toMatchObject({ totalRated: 2, accuracy: 1 });
    expect(appData!.stats.totalReviewed).toBe(2);
    expect(appData!.decks[0]!.cards.every((card) => card.reps === 1)).toBe(true);
  });

  it("removes a resume record it could not replace, so an older state is never resumed", () => {
    const { store } = studying(3);
    store.getState().answerCard(4);
    expect(record(LOCAL_KEYS.sessionResume)).not.toBeNull();
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    vi.spyOn(storage, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    store.getState().answerCard(4);
    expect(record(LOCAL_KEYS.sessionResume)).toBeNull();
    // The session goes on in memory.
    expect(store.getState().studySession!.currentIndex).toBe(2);
  });

  it.each([
    ["leaving the session", (store: ReturnType<typeof createAppStore>) => store.getState().leaveStudySession()],
    ["deleting all data", (store: ReturnType<typeof createAppStore>) => store.getState().resetData()],
    ["deleting the data file", (store: ReturnType<typeof createAppStore>) => void store.getState().deleteDataFile()],
  ])("%s removes both records", (_, act) => {
    const { store } = studying(3, "speed");
    store.getState().answerCard(1);
    expect(record(LOCAL_KEYS.sessionResume)).not.toBeNull();
    act(store);
    expect(record(LOCAL_KEYS.sessionResume)).toBeNull();
    expect(record(LOCAL_KEYS.sessionTimer)).toBeNull();
  });

  it("undo rewrites the resume record at the earlier position", () => {
    const { store } = studying(3);
    store.getState().answerCard(1);
    expect((record(LOCAL_KEYS.sessionResume) as StudySession).cards).toHaveLength(4);
    store.getState().undoLastAnswer();
    expect(record(LOCAL_KEYS.sessionResume)).toMatchObject({ currentIndex: 0, completed: 0, ratings: [] });
    expect((record(LOCAL_KEYS.sessionResume) as StudySession).cards).toHaveLength(3);
    expect(store.getState().studyUndo).toBeNull();
  });
});
