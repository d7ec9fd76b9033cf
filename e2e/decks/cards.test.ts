// Cards end to end, through the deck screen of the real host: one card of each
// of the seven types (the image through the native picker), then edit,
// duplicate, move, tag and delete; after every step the data file on disk
// holds exactly the expected cards. The main path runs in Chromium and in the
// real window; the list's search, filters and unsaved-changes guard run in Chromium.
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { deckContentOnDisk, decksOnDisk, openDeck, seedCard, seedDeck, seedDocument } from "./seed";

const PNG = fileURLToPath(new URL("../../ui/assets/public/logo-mark.png", import.meta.url));
const account = { name: "Rosalind", email: "rosalind@example.test", password: "cards-secret-7" };

type Content = Record<string, unknown>;

/** Waits until the named deck on disk holds exactly these cards, in this order. */
async function expectOnDisk(app: App, deck: string, cards: Content[]): Promise<void> {
  await expect.poll(() => deckContentOnDisk(app, deck), { timeout: 10_000 }).toEqual(cards);
}

const row = (text: string) => ({ css: ".card-row-main", text });

/**
 * Waits until the one dialog left has come in: the one before it has finished
 * leaving and nothing above the new one is still fading. The window refuses
 * clicks on a control inside a dialog that is still fading in.
 */
async function dialogSettled(app: App): Promise<void> {
  const state = `const all = document.querySelectorAll('[role="dialog"]'); if (all.length !== 1) return -all.length;
    let o = 1; for (let el = all[0]; el; el = el.parentElement) o *= Number(getComputedStyle(el).opacity); return o;`;
  await expect.poll(() => app.evaluate<number>(state), { timeout: 10_000 }).toBe(1);
}

describe.each(appKinds())("cards main path in %s", (kind) => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  it("adds a card of each type, then edits, duplicates, moves, tags and deletes cards", async () => {
    const chemistry = seedDeck("Chemistry", [seedCard({ front: "H2O", back: "Water" })]);
    app = await openApp(kind, { data: seedDocument([seedDeck("Biology"), chemistry]), env: { KIVORA_PICK_FILE: PNG } });
    const a = app;
    await a.waitForScreen("screen-auth");
    await signUp(a, account);
    await openDeck(a, "Biology");
    await a.waitForVisible({ role: "heading", name: "No cards yet" });

    const biology: Content[] = [];
    const save = async (content: Content) => {
      await a.click({ role: "button", name: "Save" });
      biology.push(content);
      await expectOnDisk(a, "Biology", biology);
      await a.waitForToast("Card saved");
    };
    const newCard = async (typeButton: string) => {
      await a.click({ role: "button", name: "New card" });
      await a.click({ role: "radio", name: typeButton });
    };

    // One card of each type.
    await a.click({ role: "button", name: "Add card" });
    await a.fill({ label: "Front" }, String.raw`What is \(x^2\) at x = 3?`);
    await a.fill({ label: "Back" }, "9");
    await save({ type: "basic", front: String.raw`What is \(x^2\) at x = 3?`, back: "9", tags: [] });
    // The new card is selected: its preview and its row show typeset math.
    await expect
      .poll(() => a.evaluate<number[]>(`return [".card-preview .katex", ".card-row .katex"].map((s) => document.querySelectorAll(s).length);`))
      .toEqual([1, 1]);

    await newCard("Reverse");
    await a.fill({ label: "Front" }, "Mitochondria");
    await a.fill({ label: "Back" }, "Powerhouse of the cell");
    await save({ type: "reverse", front: "Mitochondria", back: "Powerhouse of the cell", tags: [] });

    await newCard("Cloze");
    await a.fill({ label: "Text" }, "The {{c1::nucleus}} holds the DNA");
    await save({ type: "cloze", text: "The {{c1::nucleus}} holds the DNA", front: "The {{c1::nucleus}} holds the DNA", back: "", tags: [] });

    await newCard("Multiple Choice");
    await a.fill({ label: "Question" }, "Which organelle makes proteins?");
    for (const [letter, option] of [["A", "Golgi"], ["B", "Lysosome"], ["C", "Ribosome"], ["D", "Vacuole"]] as const) {
      await a.fill({ label: `Option ${letter}` }, option);
    }
    await a.click({ label: "C" });
    await save({
      type: "mc", question: "Which organelle makes proteins?", front: "Which organelle makes proteins?",
      options: ["Golgi", "Lysosome", "Ribosome", "Vacuole"], correctAnswer: "C", back: "Ribosome", tags: [],
    });

    await newCard("True / False");
    await a.fill({ label: "Statement" }, "Animal cells have cell walls");
    await a.click({ label: "False" });
    await save({ type: "tf", statement: "Animal cells have cell walls", front: "Animal cells have cell walls", answer: false, back: "False", tags: [] });

    await newCard("Code");
    await a.fill({ label: "Code" }, "const cell = divide(parent);");
    await a.fill({ label: "Explanation" }, "Mitosis in one line");
    await save({ type: "code", front: "const cell = divide(parent);", back: "Mitosis in one line", language: "JavaScript", tags: [] });

    await newCard("Image");
    await a.click({ role: "button", name: "Choose Image" });
    await a.waitForVisible({ css: ".editor-image img" });
    await a.fill({ label: "Answer / Caption" }, "A stained cell");
    await save({ type: "image", front: "A stained cell", back: "A stained cell", tags: [], image: "png" });
    await a.waitForVisible({ css: ".card-preview img" });

    // Edit: a new back and a tag.
    await a.click(row("What is"));
    await a.click({ role: "button", name: "Edit" });
    await a.fill({ label: "Back" }, "nine");
    await a.fill({ label: "Tags" }, "algebra");
    await a.press("Enter");
    await a.waitForVisible({ css: ".tag-chip", text: "#algebra" });
    await a.click({ role: "button", name: "Save" });
    biology[0] = { ...biology[0], back: "nine", tags: ["algebra"] };
    await expectOnDisk(a, "Biology", biology);

    // Duplicate: the copy lands right after the original, under a new id.
    await a.click(row("holds the DNA"));
    await a.click({ css: '.card-row[data-current="true"] .card-row-menu' });
    await a.click({ role: "menuitem", name: "Duplicate card" });
    await a.waitForToast("Card duplicated");
    biology.splice(3, 0, { ...biology[2] });
    await expectOnDisk(a, "Biology", biology);
    const [original, copy] = decksOnDisk(a).find((deck) => deck.name === "Biology")!.cards.slice(2, 4);
    expect(copy!.id).not.toBe(original!.id);

    // Move one card to the other deck.
    await a.click(row("cell walls"));
    await a.click({ css: '.card-row[data-current="true"] .card-row-menu' });
    await a.click({ role: "menuitem", name: "Move to deck" });
    await dialogSettled(a);
    await a.click({ css: ".deck-picker-option", text: "Chemistry" });
    await a.waitForToast('Card moved to "Chemistry"');
    const [moved] = biology.splice(5, 1);
    await expectOnDisk(a, "Biology", biology);
    await expectOnDisk(a, "Chemistry", [{ type: "basic", front: "H2O", back: "Water", tags: [] }, moved!]);

    // Selection mode: tag two cards, then delete them.
    await a.click({ role: "button", name: "Select" });
    await a.click(row("Mitochondria"));
    await a.click(row("divide(parent)"));
    await a.waitForVisible({ css: ".selection-count", text: "2 cards selected" });
    await a.click({ css: ".selection-bar button", text: "Tag" });
    await dialogSettled(a);
    await a.fill({ label: "New tag" }, "exam");
    await a.press("Enter");
    await a.waitForToast('Tag "exam" added to 2 cards');
    biology[1] = { ...biology[1], tags: ["exam"] };
    biology[5] = { ...biology[5], tags: ["exam"] };
    await expectOnDisk(a, "Biology", biology);

    await a.click({ css: ".selection-bar button", text: "Delete" });
    await dialogSettled(a);
    await a.click({ role: "button", name: "Delete 2" });
    await a.waitForToast("2 cards deleted");
    biology.splice(5, 1);
    biology.splice(1, 1);
    await expectOnDisk(a, "Biology", biology);
    await a.waitForVisible({ role: "button", name: "Select" });

    // Delete one card from its preview.
    await a.click(row("A stained cell"));
    await a.click({ css: ".card-preview button", text: "Delete" });
    await a.waitForVisible({ role: "heading", name: "Delete card?" });
    await dialogSettled(a);
    await a.click({ css: '[role="dialog"] button', text: "Delete" });
    await a.waitForToast("Card deleted");
    biology.pop();
    await expectOnDisk(a, "Biology", biology);
    expect(biology.map((card) => card.type)).toEqual(["basic", "cloze", "cloze", "mc"]);
    expect(a.errors()).toEqual([]);
  });
});

describe("card list in chromium", () => {
  let app: App | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
  });

  const visibleRows = (a: App) =>
    a.evaluate<string[]>(`return [...document.querySelectorAll(".card-row-main .card-row-label")].map((label) => label.textContent);`);

  it("searches and filters the list, and guards unsaved edits when switching cards", async () => {
    const physics = seedDeck("Physics", [
      seedCard({ front: "Kinetic energy", back: String.raw`\(\tfrac12 mv^2\)`, tags: ["mechanics"] }),
      seedCard({ front: "Potential energy", back: "mgh" }),
      seedCard({ type: "cloze", text: "Force equals {{mass}} times acceleration", front: "Force equals {{mass}} times acceleration" }),
      seedCard({ front: "Momentum", back: "p = mv", flagged: true, tags: ["energy-free"] }),
      seedCard({ type: "tf", statement: "Light is a wave", front: "Light is a wave", answer: true, back: "True", due: "2024-01-01" }),
      seedCard({ front: "Entropy", back: "Disorder", reps: 3, correctCount: 1, stability: 2, fsrsDifficulty: 9, due: "2099-01-01" }),
    ]);
    app = await openApp("chromium", { data: seedDocument([physics]) });
    const a = app;
    await a.waitForScreen("screen-auth");
    await signUp(a, { name: "Emmy", email: "emmy@example.test", password: "list-secret-5" });
    await openDeck(a, "Physics");
    await a.waitForVisible({ css: ".card-list-heading", text: "Cards · 6" });

    // Search looks in the texts and the tags.
    await a.fill({ label: "Search cards" }, "energy");
    await expect.poll(() => visibleRows(a)).toEqual(["Kinetic energy", "Potential energy", "Momentum"]);
    await a.waitForVisible({ css: ".card-showing", text: "Showing 3 of 6 cards" });
    await a.click({ role: "button", name: "Clear search" });
    await expect.poll(() => visibleRows(a)).toHaveLength(6);

    // Type and status filters, their chips and "Clear all".
    await a.click({ role: "button", name: "Filter" });
    await a.click({ label: "Cloze" });
    await expect.poll(() => visibleRows(a)).toEqual(["Force equals […] times acceleration"]);
    await a.click({ label: "Weak" });
    await a.waitForVisible({ css: ".card-list-empty", text: "No cards match your search" });
    await a.press("Escape");
    await expect.poll(() => a.evaluate<string[]>(`return [...document.querySelectorAll(".card-chip")].map((chip) => chip.textContent);`)).toEqual(["Cloze", "Weak"]);
    await a.click({ role: "button", name: "Remove filter Cloze" });
    await expect.poll(() => visibleRows(a)).toEqual(["Entropy"]);
    await a.click({ role: "button", name: "Filter" });
    await a.click({ label: "Due now" });
    await expect.poll(() => visibleRows(a)).toEqual(["Kinetic energy", "Potential energy", "Force equals […] times acceleration", "Momentum", "Light is a wave"]);
    await a.waitForVisible({ css: '.card-row-main .card-pill-due' });
    await a.click({ label: "Flagged" });
    await expect.poll(() => visibleRows(a)).toEqual(["Momentum"]);
    await a.press("Escape");
    await a.click({ role: "button", name: "Clear all" });
    await expect.poll(() => visibleRows(a)).toHaveLength(6);

    // A failed save in the unsaved-changes dialog keeps the editor and its message; nothing is stored.
    const before = deckContentOnDisk(a, "Physics");
    await a.click(row("Potential energy"));
    await a.click({ role: "button", name: "Edit" });
    await a.fill({ label: "Front" }, "   ");
    await a.click(row("Momentum"));
    await a.waitForVisible({ role: "heading", name: "Unsaved changes" });
    await a.click({ css: '[role="dialog"] button', text: "Save" });
    await a.waitForVisible({ css: ".editor-error", text: "Front field is required" });
    await a.waitForVisible({ css: ".card-editor .deck-eyebrow", text: "Card #02 · BASIC" });
    expect(deckContentOnDisk(a, "Physics")).toEqual(before);

    // "Discard" drops the edits and shows the other card.
    await a.click(row("Momentum"));
    await a.click({ role: "button", name: "Discard" });
    await a.waitForVisible({ css: ".card-preview .deck-eyebrow", text: "Card #04 · BASIC" });
    expect(deckContentOnDisk(a, "Physics")).toEqual(before);

    // "Save" with valid fields stores them, then shows the other card.
    await a.click({ role: "button", name: "Edit" });
    await a.fill({ label: "Back" }, "p = m·v");
    await a.click(row("Entropy"));
    await a.waitForVisible({ role: "heading", name: "Unsaved changes" });
    await a.click({ css: '[role="dialog"] button', text: "Save" });
    await a.waitForVisible({ css: ".card-preview .deck-eyebrow", text: "Card #06 · BASIC" });
    await expect.poll(() => deckContentOnDisk(a, "Physics")?.[3]).toEqual({ type: "basic", front: "Momentum", back: "p = m·v", tags: ["energy-free"] });

    // Escape leaves selection mode.
    await a.click({ role: "button", name: "Select" });
    await a.click(row("Entropy"));
    await a.waitForVisible({ css: ".deck-selected-count", text: "1 selected" });
    await a.press("Escape");
    await a.waitForVisible({ role: "button", name: "Select" });
    expect(a.errors()).toEqual([]);
  });
});
