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
    await a.click({ css: ".deck-picker-entry", text: "Chemistry" });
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
