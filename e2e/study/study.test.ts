// Study sessions through the real host: keys on the study screen, the results
// screen, and what each answer leaves in the data file on disk.
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, type App } from "../harness/app";
import { seedCard, seedDeck } from "../decks/seed";
import {
  expectPosition,
  expectStoredCard,
  flipAndGrade,
  localRecord,
  openPicker,
  openSignedIn,
  position,
  shownView,
  SOON,
  startInPicker,
  storedCard,
  storedDocument,
  studyDocument,
  todayKey,
} from "./drive";

const RESUME_KEY = "kivora-session-resume";
const TIMER_KEY = "kivora-session-timer";

/** Three new basic cards, studied in stored order. */
function basicDeck(name: string, count = 3) {
  const cards = Array.from({ length: count }, (_, i) => seedCard({ front: `Front ${i + 1}`, back: `Back ${i + 1}` }));
  return seedDeck(name, cards);
}

/** The results screen's figures, label to value. */
const resultFigures = (app: App) =>
  app.evaluate<Record<string, string>>(
    `return Object.fromEntries([...document.querySelectorAll(".results-figure")].map((f) => [f.querySelector("dt").textContent, f.querySelector("dd").textContent]));`,
  );

/** The weak cards panel's rows: label and badge. */
const weakRows = (app: App) =>
  app.evaluate<string[][]>(
    `return [...document.querySelectorAll(".weak-card-row")].map((row) => [row.querySelector(".weak-card-label").textContent, row.querySelector(".weak-card-badge").textContent]);`,
  );

describe.each(appKinds())("study main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("a classic session by keys is stored on every card, credited once finished, and summed up on the results screen", async () => {
    const deck = basicDeck("Biology");
    const second = deck.cards[1]!;
    const startedAt = Date.now();
    app = await openSignedIn(kind, studyDocument([deck]), `study-${kind}@example.test`);
    await openPicker(app, "Biology", "Study 3");
    await app.waitForVisible({ css: ".study-picker-info", text: "~1 min · 3 cards · 3 due" });
    await startInPicker(app);

    // Good, Again, Good; the card answered Again comes back fourth.
    await expectPosition(app, "1 of 3");
    await app.waitForVisible({ css: ".study-card", text: "Front 1" });
    await flipAndGrade(app, "3");
    await expectPosition(app, "2 of 3");
    await app.waitForVisible({ css: ".study-card", text: "Front 2" });
    await flipAndGrade(app, "1");
    await expectPosition(app, "3 of 4");
    await app.waitForVisible({ css: ".study-accuracy", text: "50% so far" });
    await flipAndGrade(app, "3");
    await expectPosition(app, "4 of 4");
    await app.waitForVisible({ css: ".study-card", text: "Front 2" });
    // Every answer so far is on its card; the session is not credited yet.
    await expectStoredCard(app, second.id, expect.objectContaining({ reps: 1, ratings: [1] }));
    expect((await storedDocument(app)).stats.totalXp ?? 0).toBe(0);
    await flipAndGrade(app, "3");
    await app.waitForScreen("screen-complete");

    const today = todayKey();
    // 4 answers, 3 right: accuracy 0.75 is below the 0.9 of the per-card bonus, so 5 XP an answer.
    const xp = 5 * 4;
    await expect.poll(async () => (await storedDocument(app!)).stats.totalXp, SOON).toBe(xp);
    const { decks, stats } = await storedDocument(app);
    expect(stats).toMatchObject({
      totalReviewed: 4,
      streak: 1,
      lastStudyDate: today,
      dailyHistory: { [today]: { cardsReviewed: 4, xpGained: xp, correctCount: 3, totalCount: 4 } },
    });
    const studied = decks[0]!;
    expect(studied).toMatchObject({ streak: 1, accuracyHistory: [75] });
    expect(Number(studied.lastStudied)).toBeGreaterThanOrEqual(startedAt);
    const reviewed = (ratings: number[]) =>
      expect.objectContaining({ ratings, lastReview: today, introducedOn: today, due: expect.any(String), stability: expect.any(Number) });
    expect(studied.cards).toEqual([reviewed([4]), reviewed([1, 4]), reviewed([4])]);
    for (const card of studied.cards) expect(card.reps).toBeGreaterThanOrEqual(1);
    expect(await localRecord(app, RESUME_KEY)).toBeNull();

    await app.waitForVisible({ css: ".accuracy-ring-value", text: "75%" });
    await app.waitForVisible({ css: ".results-headline", text: "Solid run." });
    expect(await resultFigures(app)).toEqual({ Cards: "4", Correct: "3", Time: expect.stringMatching(/^\d+s$|^\d+m/), XP: `+${xp}` });
    expect(await weakRows(app)).toEqual([["Front 2", "Again"]]);

    // Re-studying the weak cards is a session of that one card.
    await app.click({ role: "button", name: "Re-study weak cards" });
    await app.waitForScreen("screen-study");
    await expectPosition(app, "1 of 1");
    await app.waitForVisible({ css: ".study-card", text: "Front 2" });
    expect(app.errors()).toEqual([]);
  });
});

describe("study sessions in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("typed answers are checked against the back: right answers Good, wrong ones Again", async () => {
    const paris = seedCard({ front: "Capital of France", back: "Paris" });
    const rome = seedCard({ front: "Capital of Italy", back: "Rome" });
    app = await openSignedIn("chromium", studyDocument([seedDeck("Capitals", [paris, rome])]), "typed@example.test");
    await openPicker(app, "Capitals", "Study 2");
    await startInPicker(app, "type");
    await app.waitForVisible({ css: ".study-mode-label", text: "Typed quiz" });

    // Case and surrounding spaces do not matter.
    await app.waitForVisible({ css: ".typed-field[placeholder='Type and press Enter...']" });
    await app.type("  PARIS ");
    await app.press("Enter");
    await app.waitForVisible({ css: ".typed-verdict", text: "Correct" });
    await app.waitForVisible({ css: ".study-card", text: "Paris" });
    await app.press("Space");
    await expectPosition(app, "2 of 2");

    await app.type("Milan");
    await app.press("Enter");
    await app.waitForVisible({ css: ".typed-verdict", text: "Not quite" });
    await app.waitForVisible({ css: ".typed-field[data-verdict='wrong']" });
    await app.press("Space");
    await expectPosition(app, "3 of 3");

    await expectStoredCard(app, paris.id, expect.objectContaining({ ratings: [4], reps: 1 }));
    await expectStoredCard(app, rome.id, expect.objectContaining({ ratings: [1], reps: 1 }));
    expect(app.errors()).toEqual([]);
  });

  it("multiple-choice and true/false cards are answered by their letter keys, 1200 ms after the choice", async () => {
    const mc = seedCard({
      type: "mc", front: "Which organ filters blood?", question: "Which organ filters blood?",
      options: ["Heart", "Lung", "Kidney", "Skin"], correctAnswer: "C", back: "Kidney",
    });
    const tf = seedCard({ type: "tf", front: "The heart has three chambers", statement: "The heart has three chambers", answer: false, back: "False" });
    app = await openSignedIn("chromium", studyDocument([seedDeck("Organs", [mc, tf])]), "choices@example.test");
    await openPicker(app, "Organs", "Study 2");
    await startInPicker(app, "classic");

    await expectPosition(app, "1 of 2");
    expect(await shownView(app)).toBe("mc");
    let chosenAt = Date.now();
    await app.press("c");
    await app.waitForVisible({ css: ".choice-option[data-mark='right'][aria-pressed='true']", text: "Kidney" });
    // The mark shows first; the answer follows after the pause.
    expect(await position(app)).toBe("1 of 2");
    await expectPosition(app, "2 of 2");
    expect(Date.now() - chosenAt).toBeGreaterThanOrEqual(1200);

    expect(await shownView(app)).toBe("tf");
    // A true/false card has no third option: c does nothing.
    await app.press("c");
    expect(await app.evaluate<number>(`return document.querySelectorAll(".choice-option[aria-pressed='true']").length;`)).toBe(0);
    chosenAt = Date.now();
    await app.press("b");
    await app.waitForVisible({ css: ".choice-option[data-mark='right'][aria-pressed='true']", text: "False" });
    await app.waitForScreen("screen-complete");
    expect(Date.now() - chosenAt).toBeGreaterThanOrEqual(1200);

    await expectStoredCard(app, mc.id, expect.objectContaining({ ratings: [4] }));
    await expectStoredCard(app, tf.id, expect.objectContaining({ ratings: [4] }));
    expect(app.errors()).toEqual([]);
  });

  it("a speed card that times out waits for a grade; the arrows rate a revealed card Again and Easy", async () => {
    const deck = basicDeck("Speedy");
    const [timedOut, easy, again] = deck.cards;
    app = await openSignedIn("chromium", studyDocument([deck], { speedRoundSpeed: 1 }), "speed@example.test");
    await openPicker(app, "Speedy", "Study 3");
    await startInPicker(app, "speed");
    await app.waitForVisible({ css: ".study-mode-label", text: "Speed round" });

    // One second, then the card turns and the grade buttons come up; nothing answers it.
    await app.waitForVisible({ css: ".speed-view[data-phase='revealed'] .grade-buttons" });
    await app.waitForVisible({ css: ".study-card", text: "Back 1" });
    expect(await position(app)).toBe("1 of 3");
    await app.press("2");
    await expectPosition(app, "2 of 4");
    expect(JSON.parse((await localRecord(app, TIMER_KEY)) ?? "null")).toMatchObject({ remainingSeconds: 1 });

    await app.waitForVisible({ css: ".speed-view[data-phase='revealed'] .grade-buttons" });
    await app.press("ArrowRight");
    await expectPosition(app, "3 of 4");
    await app.waitForVisible({ css: ".speed-view[data-phase='revealed'] .grade-buttons" });
    await app.press("ArrowLeft");
    await expectPosition(app, "4 of 5");

    await expectStoredCard(app, timedOut!.id, expect.objectContaining({ ratings: [2] }));
    await expectStoredCard(app, easy!.id, expect.objectContaining({ ratings: [5] }));
    await expectStoredCard(app, again!.id, expect.objectContaining({ ratings: [1] }));
    expect(app.errors()).toEqual([]);
  });

  it("undo takes back an Again: the re-queued copy goes and the stored card is new again", async () => {
    const deck = basicDeck("Chemistry");
    const [first] = deck.cards;
    app = await openSignedIn("chromium", studyDocument([deck]), "undo@example.test");
    // The palette's entry starts at once, in the default mode.
    await app.press("Control+k");
    await app.waitForVisible({ css: ".palette-entry", text: "Study Chemistry" });
    await app.type("study chem");
    await app.press("Enter");
    await app.waitForScreen("screen-study");

    await expectPosition(app, "1 of 3");
    await flipAndGrade(app, "1");
    await expectPosition(app, "2 of 4");
    await expectStoredCard(app, first!.id, expect.objectContaining({ reps: 1, ratings: [1], introducedOn: todayKey() }));

    await app.press("u");
    await expectPosition(app, "1 of 3");
    await app.waitForVisible({ css: ".study-card", text: "Front 1" });
    // The stored card is the seeded one again, field for field.
    await expect.poll(async () => (await storedCard(app!, first!.id))?.reps, SOON).toBe(0);
    const restored = await storedCard(app, first!.id);
    expect(restored).toEqual(first);
    expect(restored).not.toHaveProperty("introducedOn");
    expect(JSON.parse((await localRecord(app, RESUME_KEY)) ?? "null")).toMatchObject({ currentIndex: 0, completed: 0, ratings: [] });
    // The Undo control went with the snapshot; the session goes on.
    expect(await app.evaluate<boolean>(`return document.querySelector(".study-undo") === null;`)).toBe(true);
    await flipAndGrade(app, "3");
    await expectPosition(app, "2 of 3");
    await expectStoredCard(app, first!.id, expect.objectContaining({ reps: 1, ratings: [4] }));
    expect(app.errors()).toEqual([]);
  });

  it("ending a session: at once before any answer, after asking once answered, and without credit", async () => {
    const deck = basicDeck("Physics");
    const [first] = deck.cards;
    app = await openSignedIn("chromium", studyDocument([deck]), "end@example.test");
    await openPicker(app, "Physics", "Study 3");
    await startInPicker(app);
    await expectPosition(app, "1 of 3");
    await app.press("Escape");
    await app.waitForScreen("screen-deck");
    expect(await localRecord(app, RESUME_KEY)).toBeNull();

    await app.click({ role: "button", name: "Study 3" });
    await startInPicker(app);
    await flipAndGrade(app, "3");
    await expectPosition(app, "2 of 3");
    expect(await localRecord(app, RESUME_KEY)).not.toBeNull();
    await app.press("Escape");
    await app.waitForVisible({ role: "heading", name: "End session?" });
    await app.waitForVisible({
      css: '[role="dialog"]',
      text: "You have rated 1 card so far. Your progress will be saved but the session will be marked as incomplete.",
    });
    await app.click({ css: '[role="dialog"] button', text: "End session" });
    await app.waitForScreen("screen-deck");
    expect(await localRecord(app, RESUME_KEY)).toBeNull();

    await expectStoredCard(app, first!.id, expect.objectContaining({ reps: 1, ratings: [4], lastReview: todayKey() }));
    const { stats, decks } = await storedDocument(app);
    expect(stats.totalXp ?? 0).toBe(0);
    expect(stats.totalReviewed ?? 0).toBe(0);
    expect(stats.dailyHistory?.[todayKey()]).toBeUndefined();
    expect(decks[0]).toMatchObject({ streak: 0, lastStudied: null });
    expect(decks[0]!.accuracyHistory ?? []).toEqual([]);
    expect(app.errors()).toEqual([]);
  });

  it("a session broken off by a reload resumes from home where it stopped, with its answers", async () => {
    const deck = basicDeck("Geology", 4);
    app = await openSignedIn("chromium", studyDocument([deck]), "resume@example.test");
    await openPicker(app, "Geology", "Study 4");
    await startInPicker(app);
    await flipAndGrade(app, "3");
    await expectPosition(app, "2 of 4");
    await flipAndGrade(app, "2");
    await expectPosition(app, "3 of 5");
    // The page goes away before the save of the last answer may have been sent.
    await app.reload();

    await app.waitForScreen("screen-home");
    await app.press("Control+h");
    await app.waitForVisible({ css: ".resume-notice", text: "You have an unfinished session." });
    await app.click({ role: "button", name: "Resume" });
    await app.waitForScreen("screen-study");
    await expectPosition(app, "3 of 5");
    await app.waitForVisible({ css: ".study-card", text: "Front 3" });
    await app.waitForVisible({ css: ".study-accuracy", text: "50% so far" });
    await expectStoredCard(app, deck.cards[1]!.id, expect.objectContaining({ ratings: [2] }));

    for (const left of ["4 of 5", "5 of 5"]) {
      await flipAndGrade(app, "3");
      await expectPosition(app, left);
    }
    // Easy counts as right as well.
    await flipAndGrade(app, "4");
    await app.waitForScreen("screen-complete");
    expect(await resultFigures(app)).toMatchObject({ Cards: "5", Correct: "4" });
    await expectStoredCard(app, deck.cards[1]!.id, expect.objectContaining({ ratings: [2, 5] }));
    await expect.poll(async () => (await storedDocument(app!)).stats.totalReviewed, SOON).toBe(5);
    expect(app.errors()).toEqual([]);
  });
});
