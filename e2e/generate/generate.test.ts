// Card generation through the real host and its offline generator: notes in,
// cards reviewed, edited, discarded and added to a deck on disk; the history of
// generations read, reused and pruned.
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, type App } from "../harness/app";
import { seedCard, seedDeck } from "../decks/seed";
import { openSignedIn, SOON, storedDocument, studyDocument, todayKey } from "../study/drive";
import { CELL_NOTES, CHATTER, chooseTarget, choosePdf, generate, historyRows, openCreate, pasteNotes, shownCards, shownTarget, summary, waitUntil } from "./drive";

const biology = () => seedDeck("Biology", [seedCard({ front: "Cell", back: "Unit of life" })]);

describe.each(appKinds())("generation main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("notes become cards that are edited, thinned and added to a new deck on disk, and the history lists the generation", async () => {
    app = await openSignedIn(kind, studyDocument([biology()]), `generate-${kind}@example.test`);
    await openCreate(app);
    // With a deck, the target starts at that deck.
    const stored = await storedDocument(app);
    expect(await shownTarget(app)).toBe(stored.decks[0]!.id);

    await pasteNotes(app, CELL_NOTES);
    await app.click({ role: "radio", name: "Simple" });
    await chooseTarget(app, "new");
    await app.fill({ label: "New deck name" }, "Cell Biology");
    const cards = await generate(app);
    const count = cards.length;
    expect(count).toBeGreaterThanOrEqual(3);
    // Simple cards only, each side taken from the notes.
    for (const card of cards) {
      expect(["basic", "reverse"]).toContain(card.type);
      expect(card.badge).toBe(card.type === "basic" ? "Basic" : "Reverse");
      expect(card.question.length).toBeGreaterThan(0);
    }

    // Edit the first card's back.
    await app.click({ css: ".gen-card:nth-child(1) .gen-card-edit" });
    await app.fill({ label: "Back" }, "Edited answer");
    await app.click({ role: "button", name: "Save" });
    await waitUntil("the edited answer", async () => (await shownCards(app!))[0]?.answer === "Edited answer");

    // Discard the second.
    const discarded = cards[1]!;
    await app.click({ css: ".gen-card:nth-child(2) .gen-card-discard" });
    await app.waitForVisible({ css: ".gen-results-title", text: `Generated ${count - 1} cards` });

    await app.click({ role: "button", name: `Add ${count - 1} cards to Cell Biology` });
    await app.waitForToast(`Added ${count - 1} cards`);
    await app.waitForScreen("screen-deck");

    const deck = await waitUntil("the new deck on disk", async () => (await storedDocument(app!)).decks.find((d) => d.name === "Cell Biology"), SOON.timeout);
    expect(deck).toMatchObject({ emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0", lastStudied: null, streak: 0 });
    expect(deck.cards).toHaveLength(count - 1);
    expect(deck.cards[0]!.back).toBe("Edited answer");
    expect(deck.cards.map((card) => card.front)).not.toContain(discarded.question);
    for (const card of deck.cards) {
      expect(card).toMatchObject({ tags: [], interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [], due: todayKey() });
      expect(["basic", "reverse"]).toContain(card.type);
    }

    // Back on the create screen, the history lists the generation with every card it made.
    await openCreate(app);
    await app.waitForVisible({ css: ".gen-history-deck", text: "Cell Biology" });
    expect(await historyRows(app)).toEqual([{ deck: "Cell Biology", meta: `${count} cards • Simple • just now` }]);
    expect(await summary(app)).toEqual({ "Total cards created": String(count), "Avg cards / generation": String(count), "Last used": "just now" });
    expect(app.errors()).toEqual([]);
  });
});

describe("create screen in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  /** Watches the page's generation requests: their bodies, in order. */
  const watchRequests = (page: App) =>
    page.evaluate(
      `const sent = (window.__generationBodies = []);
       const real = window.fetch;
       window.fetch = (input, init) => {
         if (String(input).endsWith("/api/generate-cards")) sent.push(JSON.parse(init.body));
         return real(input, init);
       };`,
    );
  const sentBodies = (page: App) => page.evaluate<Record<string, unknown>[]>(`return window.__generationBodies;`);

  it("reuses a generation's settings, lists every generation in a dialog, and deletes one for good", async () => {
    const existing = biology();
    app = await openSignedIn("chromium", studyDocument([existing]), "history@example.test");
    await openCreate(app);

    // Two generations into the existing deck, two into new ones.
    const runs = [
      { style: "Quiz", target: existing.id },
      { style: "Fill in blank", target: "new", name: "Cloze practice" },
      { style: "Simple", target: existing.id },
      { style: "Mixed", target: "new", name: "" },
    ];
    for (const run of runs) {
      await pasteNotes(app, CELL_NOTES);
      await app.click({ role: "radio", name: run.style });
      await chooseTarget(app, run.target);
      if (run.name !== undefined) await app.fill({ label: "New deck name" }, run.name);
      await generate(app);
      await app.click({ role: "button", name: "New Generation" });
    }
    // The history is read again shortly after each success.
    await waitUntil("four generations", async () => (await app!.evaluate<string | null>(`return document.querySelector(".gen-history-list .link-button")?.textContent ?? null;`)) === "View all 4 generations");
    const rows = await historyRows(app);
    expect(rows.map((row) => row.deck)).toEqual(["AI Generated", "Biology", "Cloze practice"]);
    expect(rows[0]!.meta).toMatch(/^\d+ cards? • Mixed • just now$/);

    // Reuse from the list: a deck that exists is chosen again.
    await app.click({ role: "radio", name: "Mixed" });
    await app.click({ css: ".gen-history-list .gen-history-row:nth-child(2) .gen-history-reuse" });
    await app.waitForToast("Settings applied - add your content and generate");
    expect(await shownTarget(app)).toBe(existing.id);
    expect(await app.evaluate<string>(`return document.querySelector('[aria-label="Card style"] [aria-checked="true"]').textContent;`)).toBe("Simple");

    // Reuse from the dialog: a new deck gets the row's name, and the dialog closes.
    await app.click({ role: "button", name: "View all 4 generations" });
    await app.waitForVisible({ role: "dialog", name: "All generations" });
    expect(await app.evaluate<number>(`return document.querySelectorAll(".gen-all-rows .gen-history-row").length;`)).toBe(4);
    await app.click({ css: ".gen-all-rows .gen-history-row:nth-child(3) .gen-history-reuse" });
    await waitUntil("the dialog to close", async () => !(await app!.evaluate<boolean>(`return Boolean(document.querySelector(".gen-all-dialog"));`)));
    expect(await shownTarget(app)).toBe("new");
    expect(await app.evaluate<string>(`return document.querySelector('[aria-label="New deck name"]').value;`)).toBe("Cloze practice");
    expect(await app.evaluate<string>(`return document.querySelector('[aria-label="Card style"] [aria-checked="true"]').textContent;`)).toBe("Fill in blank");

    // Delete the newest: confirmed, gone from the list and from the service.
    const before = await summary(app);
    await app.click({ css: ".gen-history-list .gen-history-row:nth-child(1) .gen-history-delete" });
    await app.waitForVisible({ role: "dialog", name: "Delete this generation?" });
    await app.click({ role: "button", name: "Delete" });
    await app.waitForToast("Generation removed");
    expect((await historyRows(app)).map((row) => row.deck)).toEqual(["Biology", "Cloze practice", "Biology"]);
    expect(Number((await summary(app))["Total cards created"])).toBeLessThan(Number(before["Total cards created"]));
    await app.reload();
    await app.waitForScreen("screen-home");
    await openCreate(app);
    await app.waitForVisible({ css: ".gen-history-deck", text: "Cloze practice" });
    expect((await historyRows(app)).map((row) => row.deck)).toEqual(["Biology", "Cloze practice", "Biology"]);
    expect(app.errors()).toEqual([]);
  });

  it("refuses to send without notes, shows the service's error with Retry sending the same again, and cancels", async () => {
    app = await openSignedIn("chromium", studyDocument([]), "errors@example.test");
    await openCreate(app);
    // Without decks the target is a new deck; without notes nothing is sent.
    expect(await shownTarget(app)).toBe("new");
    await watchRequests(app);
    await app.click({ role: "button", name: "Generate with Kivora AI" });
    await app.waitForToast("Add notes or upload a PDF first");
    expect(await sentBodies(app)).toEqual([]);

    // Prose with nothing to learn from: the service says what kind of notes work.
    await pasteNotes(app, CHATTER);
    await app.click({ role: "radio", name: "Custom" });
    await app.fill({ label: "Custom card count" }, "250");
    await app.click({ role: "button", name: "Generate with Kivora AI" });
    await app.waitForVisible({ css: ".gen-error" });
    const message = await app.evaluate<string>(`return document.querySelector(".gen-error-message").textContent;`);
    expect(message.length).toBeGreaterThan(20);
    expect(message).not.toMatch(/^Request failed/);
    await app.click({ role: "button", name: "Retry" });
    await waitUntil("the second request", async () => (await sentBodies(app!)).length === 2);
    await app.waitForVisible({ css: ".gen-error" });
    const [first, second] = await sentBodies(app);
    expect(first).toEqual({ notes: CHATTER, style: "mixed", count: 100, deckName: "AI Generated" });
    expect(second).toEqual(first);

    // A request held back on its way out is cancelled: the inputs come back as they were, nothing else.
    await app.evaluate(
      `const real = window.fetch;
       window.fetch = (input, init) => String(input).endsWith("/api/generate-cards")
         ? new Promise((done, fail) => {
             const timer = setTimeout(() => done(real(input, init)), 3000);
             init.signal.addEventListener("abort", () => { clearTimeout(timer); fail(new DOMException("aborted", "AbortError")); });
           })
         : real(input, init);`,
    );
    await pasteNotes(app, CELL_NOTES);
    await app.click({ role: "button", name: "Generate with Kivora AI" });
    await app.waitForVisible({ role: "heading", name: "Generating cards..." });
    await app.click({ role: "button", name: "Cancel" });
    await app.waitForVisible({ role: "button", name: "Generate with Kivora AI" });
    await new Promise((wait) => setTimeout(wait, 3500));
    expect(await app.evaluate<boolean>(`return Boolean(document.querySelector(".gen-error, .gen-results"));`)).toBe(false);
    expect(await app.evaluate<string>(`return document.querySelector('textarea[aria-label="Notes"]').value;`)).toBe(CELL_NOTES);
    // The browser logs each refused request itself; nothing else went wrong.
    expect(app.errors().filter((line) => !line.includes("status of 422"))).toEqual([]);
  });

  it("attaches a PDF of up to 10 MB in place of the notes, and refuses a larger one", async () => {
    app = await openSignedIn("chromium", studyDocument([]), "pdf@example.test");
    await openCreate(app);
    await pasteNotes(app, "Typed first.");
    const notes = () => app!.evaluate<{ value: string; disabled: boolean }>(`const field = document.querySelector('textarea[aria-label="Notes"]'); return { value: field.value, disabled: field.disabled };`);

    await choosePdf(app, "huge.pdf", { size: 10 * 1024 * 1024 + 1 });
    await app.waitForToast("PDF is too large. Maximum size is 10 MB.");
    expect(await notes()).toEqual({ value: "Typed first.", disabled: false });

    await choosePdf(app, "exact.pdf", { size: 10 * 1024 * 1024 });
    await app.waitForVisible({ css: ".gen-pdf-name", text: "exact.pdf" });
    expect(await notes()).toEqual({ value: "", disabled: true });
    await app.click({ role: "button", name: "Remove PDF" });
    await app.waitForVisible({ role: "button", name: "Upload PDF" });
    expect(await notes()).toEqual({ value: "", disabled: false });
    expect(app.errors()).toEqual([]);
  });
});
