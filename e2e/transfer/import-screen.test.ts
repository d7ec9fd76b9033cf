// The import screen through the real host: files chosen in the dialogs
// (answered by KIVORA_PICK_FILE), files dropped in both of the ways the page
// receives them, and the data file on disk after every add.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { appKinds, openApp, signUp, type App } from "../harness/app";
import { TEST_ACCOUNT } from "../harness/sign-up";
import { fileShelf, storedDecks, TODAY, type FileShelf, type StoredDeck } from "./files";

/** Saves, animations and redraws may take a while in a busy window. */
const SOON = { timeout: 10_000, interval: 100 };

const FRESH = { interval: 1, ease: 2.5, reps: 0, correctCount: 0, due: TODAY, ratings: [] };

/** Kivora's typed layout, with columns in another order, ignored scheduling columns, quotes and a quoted line break. */
const TYPED_CSV = [
  "Type,Front,Back,ClozeText,MCOptions,MCCorrect,TFAnswer,CodeLang,Tags,Reps,Due",
  'basic,"Capital of France, in one word",Paris,,,,,,geo;europe,5,2024-01-01',
  "reverse,Hola,Hello,,,,,,spanish,,",
  "cloze,The {{sun}} is hot,,,,,,,,,",
  "mc,Q?,,,x|y|z|w,B,,,,,",
  "tf,Sky is green,False,,,,false,,,,",
  'code,"print(""hi"")",Prints hi,,,,,Python,,,',
  '"basic","Line one\r\nLine two",Two lines,,,,,,,,',
].join("\r\n");

/** The cards TYPED_CSV gives once its second row is discarded. */
const TYPED_KEPT = [
  { type: "basic", front: "Capital of France, in one word", back: "Paris", tags: ["geo", "europe"], ...FRESH },
  { type: "cloze", front: "The {{sun}} is hot", text: "The {{sun}} is hot", back: "", ...FRESH },
  { type: "mc", question: "Q?", options: ["x", "y", "z", "w"], correctAnswer: "B", correct: 1, ...FRESH },
  { type: "tf", statement: "Sky is green", answer: false, back: "False", ...FRESH },
  { type: "code", front: 'print("hi")', back: "Prints hi", language: "Python", ...FRESH },
  { type: "basic", front: "Line one\r\nLine two", back: "Two lines", ...FRESH },
];

const EXISTING: StoredDeck = {
  id: "00000000-0000-4000-8000-00000000000e",
  name: "Languages",
  emoji: "globe",
  iconColor: "#38bdf8",
  colour: "#f0f0f0",
  cards: [{ id: "c-1", type: "basic", front: "uno", back: "one", tags: [], createdAt: "2025-01-01T00:00:00.000Z", due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [] }],
  createdAt: "2025-01-01T00:00:00.000Z",
  lastStudied: null,
  streak: 0,
};

const seeded = (theme = "dark") => ({ decks: [EXISTING], settings: { theme, hasCompletedOnboarding: true }, stats: {} });

async function deckNamed(app: App, name: string): Promise<StoredDeck> {
  await expect.poll(() => storedDecks(app).some((deck) => deck.name === name), SOON).toBe(true);
  return storedDecks(app).find((deck) => deck.name === name)!;
}

async function openImport(app: App): Promise<void> {
  await app.press("Control+i");
  await app.waitForScreen("screen-import");
  await app.waitForVisible({ role: "heading", name: "Import" });
}

/** Chooses the target deck in the drop-down as a user's choice would (a change event). */
async function chooseTarget(app: App, value: string): Promise<void> {
  await app.evaluate(
    `const select = document.querySelector('select[aria-label="Target deck"]');
     Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, arguments[0]);
     select.dispatchEvent(new Event("change", { bubbles: true }));`,
    value,
  );
}

describe.each(appKinds())("importing a spreadsheet (%s)", (kind) => {
  let app: App;
  let shelf: FileShelf;

  beforeAll(async () => {
    shelf = fileShelf();
    shelf.choose(TYPED_CSV);
    app = await openApp(kind, { data: seeded(), env: { KIVORA_PICK_FILE: shelf.chosen } });
    await signUp(app, TEST_ACCOUNT);
  });

  afterAll(async () => {
    await app?.close();
    shelf?.remove();
  });

  it("reviews a typed CSV and adds the kept cards to a new deck", async () => {
    await openImport(app);
    await app.click({ role: "button", name: "CSV / TSV" });
    await app.waitForVisible({ css: ".import-importing-title", text: "Reading spreadsheet..." });
    await app.waitForVisible({ role: "heading", name: "Extracted 7 cards" });
    expect(await app.evaluate<string>(`return document.querySelector('[aria-label="New deck name"]').value;`)).toBe("CSV import");

    await app.click({ role: "button", name: "Keep card 02" });
    await app.waitForVisible({ css: ".import-selection", text: "6 of 7 selected" });
    await app.fill({ label: "New deck name" }, "Mixed bag");
    await app.click({ role: "button", name: "Add 6 cards" });
    await app.waitForToast("Added 6 cards");
    await app.waitForScreen("screen-deck");

    const deck = await deckNamed(app, "Mixed bag");
    expect(deck).toMatchObject({ emoji: "brain", iconColor: "#ffffff", colour: "#f0f0f0", lastStudied: null, streak: 0 });
    expect(deck.cards).toMatchObject(TYPED_KEPT);
    expect(new Set(deck.cards.map((card) => card.id)).size).toBe(6);
    expect(storedDecks(app).find((stored) => stored.id === EXISTING.id)).toEqual(EXISTING);
    expect(app.errors()).toEqual([]);
  });
});

describe("the import screen's sources (chromium)", () => {
  let app: App;
  let shelf: FileShelf;

  beforeAll(async () => {
    shelf = fileShelf();
    app = await openApp("chromium", { data: seeded(), env: { KIVORA_PICK_FILE: shelf.chosen } });
    await signUp(app, TEST_ACCOUNT);
  });

  afterAll(async () => {
    await app?.close();
    shelf?.remove();
  });

  it("adds a two-column CSV under the source's name when the name is cleared", async () => {
    shelf.choose('Question,Answer\n"sol",sun\nluna,"moon, at night"\nlonely\n,no front\n');
    await openImport(app);
    await app.click({ role: "button", name: "CSV / TSV" });
    await app.waitForVisible({ role: "heading", name: "Extracted 2 cards" });
    await app.fill({ label: "New deck name" }, " ");
    await app.click({ role: "button", name: "Add 2 cards" });
    await app.waitForToast("Added 2 cards");
    await app.waitForScreen("screen-deck");

    const deck = await deckNamed(app, "CSV import");
    expect(deck.cards).toMatchObject([
      { type: "basic", front: "sol", back: "sun", tags: [], ...FRESH },
      { type: "basic", front: "luna", back: "moon, at night", tags: [], ...FRESH },
    ]);
  });

  it("adds a current Anki package (collection.anki21b) to an existing deck", async () => {
    shelf.choose(shelf.ankiSample("current"));
    await openImport(app);
    await app.click({ role: "button", name: "Anki deck (.apkg)" });
    await app.waitForVisible({ css: ".import-importing-title", text: "Reading Anki deck..." });
    await app.waitForVisible({ role: "heading", name: "Extracted 3 cards" });
    await app.waitForVisible({ css: ".import-review-source", text: "Lang::Spanish" });
    await chooseTarget(app, EXISTING.id);
    await app.click({ role: "button", name: "Add 3 cards" });
    await app.waitForToast("Added 3 cards");
    await app.waitForScreen("screen-deck");

    await expect.poll(() => storedDecks(app).find((deck) => deck.id === EXISTING.id)?.cards.length, SOON).toBe(4);
    const deck = storedDecks(app).find((stored) => stored.id === EXISTING.id)!;
    expect(deck.cards[0]).toEqual(EXISTING.cards[0]);
    expect(deck.cards.slice(1)).toMatchObject([
      { type: "reverse", front: "hablar&", back: "to speak", tags: ["verbs", "ar"], ...FRESH },
      { type: "cloze", front: "The {{c1::Seine::river}} {{c2::x", text: "The {{Seine}} {{c2::x", back: "back", ...FRESH },
      { type: "basic", front: "ab", back: "", tags: [], ...FRESH },
    ]);
    expect(storedDecks(app).some((stored) => stored.name === "Lang::Spanish")).toBe(false);
  });

  it("adds a legacy Anki package (collection.anki2) to a new deck named after it", async () => {
    shelf.choose(shelf.ankiSample("legacy"));
    await openImport(app);
    await app.click({ role: "button", name: "Anki deck (.apkg)" });
    await app.waitForVisible({ role: "heading", name: "Extracted 3 cards" });
    await app.click({ role: "button", name: "Add 3 cards" });
    await app.waitForToast("Added 3 cards");
    await app.waitForScreen("screen-deck");

    const deck = await deckNamed(app, "Spanish");
    expect(deck.cards).toMatchObject([
      { type: "reverse", front: "hablar&", back: "to speak", tags: ["verbs", "ar"] },
      { type: "cloze", text: "The {{Seine}} {{c2::x" },
      { type: "basic", front: "ab" },
    ]);
  });

  it("reports unreadable files and changes nothing", async () => {
    const before = storedDecks(app);
    await openImport(app);

    shelf.choose("this is not a zip archive");
    await app.click({ role: "button", name: "Anki deck (.apkg)" });
    await app.waitForToast("Not a valid zip: ");

    shelf.choose("front,back");
    await app.click({ role: "button", name: "CSV / TSV" });
    await app.waitForToast("No cards found - check Front,Back column format");

    shelf.choose(JSON.stringify({ cards: [] }));
    await app.click({ role: "button", name: "Kivora file (.kivora)" });
    await app.waitForToast("Not a valid Kivora deck file");

    expect(await app.evaluate<number>(`return document.querySelectorAll(".import-tile").length;`)).toBe(3);
    expect(storedDecks(app)).toEqual(before);
  });

  it("takes a file the window reports dropped inside the drop zone, and only there", async () => {
    const backup = shelf.write(
      "Geography.kivora",
      JSON.stringify({
        name: "Geography",
        emoji: "globe",
        iconColor: "#22c3b0",
        colour: "#e0f7f4",
        subject: "Maps",
        cards: [
          { type: "basic", front: "Capital of Peru", back: "Lima", tags: ["capitals"], reps: 4, correctCount: 3, interval: 9, ease: 2.5, due: "2030-01-01", stability: 12.5, ratings: [4, 4, 5, 4], createdAt: "2024-01-01T00:00:00.000Z" },
          { type: "flashcard", front: "Longest river", back: "Nile", tags: [] },
        ],
      }),
    );
    await openImport(app);
    // The window delivers its drag events through the page's event entry point, with physical pixels.
    const emit = (event: string, where: "inside" | "outside", path?: string) =>
      app.evaluate(
        `const [event, where, path] = arguments;
         const zone = document.querySelector(".import-drop").getBoundingClientRect();
         const at = where === "inside" ? { x: zone.left + 20, y: zone.top + 20 } : { x: 4, y: 4 };
         const ratio = window.devicePixelRatio;
         window.__kivoraEmit(event, { type: event.slice(5), paths: path ? [path] : [], position: { x: at.x * ratio, y: at.y * ratio } });`,
        event,
        where,
        path,
      );
    const dragOver = () => app.evaluate<string>(`return document.querySelector(".import-drop").dataset.dragOver;`);

    await emit("drag-enter", "inside", backup);
    await expect.poll(dragOver, SOON).toBe("true");
    await emit("drag-over", "outside");
    await expect.poll(dragOver, SOON).toBe("false");
    await emit("drag-drop", "outside", backup);
    await emit("drag-drop", "inside", shelf.write("archive.zip", "PK"));
    await app.waitForVisible({ css: ".import-drop-error", text: "This file type is not supported" });
    expect(await app.evaluate<number>(`return document.querySelectorAll(".import-tile").length;`)).toBe(3);

    await emit("drag-drop", "inside", backup);
    await app.waitForVisible({ css: ".import-importing-title", text: "Reading Geography..." });
    await app.waitForVisible({ role: "heading", name: "Extracted 2 cards" });
    await app.click({ role: "button", name: "Add 2 cards" });
    await app.waitForToast("Added 2 cards");
    await app.waitForScreen("screen-deck");

    const deck = await deckNamed(app, "Geography");
    expect(deck).toMatchObject({ emoji: "globe", iconColor: "#22c3b0", colour: "#e0f7f4", subject: "Maps" });
    // A restored deck keeps its progress; an unknown type becomes basic.
    expect(deck.cards).toMatchObject([
      { type: "basic", front: "Capital of Peru", reps: 4, correctCount: 3, interval: 9, due: "2030-01-01", stability: 12.5, ratings: [4, 4, 5, 4] },
      { type: "basic", front: "Longest river", back: "Nile" },
    ]);
  });

  it("reads an Anki package dropped on the page in browser mode", async () => {
    await openImport(app);
    const drop = (name: string, bytes: Uint8Array) =>
      app.evaluate(
        `const [name, bytes] = arguments;
         const transfer = new DataTransfer();
         transfer.items.add(new File([new Uint8Array(bytes)], name));
         const zone = document.querySelector(".import-drop");
         const box = zone.getBoundingClientRect();
         const at = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2, bubbles: true, cancelable: true, dataTransfer: transfer };
         for (const type of ["dragenter", "dragover", "drop"]) zone.dispatchEvent(new DragEvent(type, at));`,
        name,
        [...bytes],
      );
    await drop("notes.docx", new Uint8Array([1, 2, 3]));
    await app.waitForVisible({ css: ".import-drop-error", text: "This file type is not supported" });

    await drop("Vocabulary.APKG", shelf.ankiSample("anki21"));
    await app.waitForVisible({ role: "heading", name: "Extracted 3 cards" });
    await app.click({ role: "button", name: "Keep card 03" });
    await app.fill({ label: "New deck name" }, "Dropped words");
    await app.click({ role: "button", name: "Add 2 cards" });
    await app.waitForToast("Added 2 cards");
    await app.waitForScreen("screen-deck");

    const deck = await deckNamed(app, "Dropped words");
    expect(deck.cards).toMatchObject([
      { type: "reverse", front: "hablar&", back: "to speak" },
      { type: "cloze", text: "The {{Seine}} {{c2::x" },
    ]);
  });
});
