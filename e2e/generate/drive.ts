// The create screen as a user drives it, in either kind of app: notes, the
// choices, the request, the generated cards and the history rows.
import type { App } from "../harness/app";

/** Lecture notes the offline generator turns into cards: a glossary under a heading. */
export const CELL_NOTES = [
  "# Cell biology",
  "",
  "Mitochondrion: the organelle that produces ATP through cellular respiration.",
  "Ribosome: the site of protein synthesis in the cell.",
  "Nucleus: the organelle that holds the DNA of the cell.",
  "Osmosis: the movement of water across a semi-permeable membrane.",
  "Chloroplast: the organelle where photosynthesis takes place in plant cells.",
  "Lysosome: a vesicle that breaks down waste with digestive enzymes.",
].join("\n");

/** Programming notes with code under lead-in sentences. */
export const CODE_NOTES = [
  "# Python basics",
  "",
  "A list comprehension builds a new list from an existing iterable in one expression.",
  "",
  "The following comprehension squares every number from 0 to 9:",
  "",
  "```python",
  "squares = [n * n for n in range(10)]",
  "```",
  "",
  "This function reverses a string with slicing:",
  "",
  "```python",
  "def reverse(text):",
  "    return text[::-1]",
  "```",
  "",
  "- def: the keyword that starts a function definition",
  "- return: ends the function and hands a value back to the caller",
  "- lambda: creates a small anonymous function",
].join("\n");

/** Chatter with nothing in it to learn. */
export const CHATTER =
  "We went out for a long walk yesterday afternoon and it was lovely. The weather stayed kind to us the whole way round, and we talked about all sorts of things. Later we stopped for tea and laughed a lot.";

/** A generated card as its row shows it. */
export interface ShownCard {
  type: string;
  badge: string;
  question: string;
  answer: string;
}

export async function openCreate(app: App): Promise<void> {
  await app.click({ role: "button", name: "Create" });
  await app.waitForScreen("screen-create");
}

/** Pastes the notes at once (typing a page of notes key by key is slow in the window). */
export async function pasteNotes(app: App, notes: string): Promise<void> {
  await app.evaluate(
    `const field = document.querySelector('textarea[aria-label="Notes"]');
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(field, arguments[0]);
     field.dispatchEvent(new Event("input", { bubbles: true }));`,
    notes,
  );
}

/** Chooses a target deck by its option's value ("new" for a new deck), as a pick from the list would. */
export async function chooseTarget(app: App, value: string): Promise<void> {
  const choose = () =>
    app.evaluate(
      `const select = document.querySelector('select[aria-label="Target deck"]');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, arguments[0]);
       select.dispatchEvent(new Event("change", { bubbles: true }));`,
      value,
    );
  // The screen may still be settling in a busy window: choose again until the choice holds.
  await waitUntil(`target ${value}`, async () => {
    await choose();
    await new Promise((wait) => setTimeout(wait, 150));
    return (await shownTarget(app)) === value;
  });
}

export function shownTarget(app: App): Promise<string> {
  return app.evaluate<string>(`return document.querySelector('select[aria-label="Target deck"]').value;`);
}

export async function generate(app: App): Promise<ShownCard[]> {
  await app.click({ role: "button", name: "Generate with Kivora AI" });
  await app.waitForVisible({ css: ".gen-results-title", text: "Generated" });
  return shownCards(app);
}

export function shownCards(app: App): Promise<ShownCard[]> {
  return app.evaluate<ShownCard[]>(
    `return [...document.querySelectorAll(".gen-card")].map((row) => ({
       type: row.dataset.type,
       badge: row.querySelector(".gen-badge").textContent,
       question: (row.querySelector(".gen-card-question") ?? row.querySelector(".gen-card-code")).textContent,
       answer: row.querySelector(".gen-card-answer").textContent,
     }));`,
  );
}

/** The history rows in the panel: deck name and the line below it. */
export function historyRows(app: App): Promise<{ deck: string; meta: string }[]> {
  return app.evaluate(
    `return [...document.querySelectorAll(".gen-history-list .gen-history-row")].map((row) => ({
       deck: row.querySelector(".gen-history-deck").textContent,
       meta: row.querySelector(".gen-history-meta").textContent,
     }));`,
  );
}

/** The summary beside the history, label to figure. */
export function summary(app: App): Promise<Record<string, string>> {
  return app.evaluate(
    `return Object.fromEntries([...document.querySelectorAll(".gen-summary-cell")].map((cell) => [cell.querySelector("dt").textContent, cell.querySelector("dd").textContent]));`,
  );
}

/** Attaches a file to the "Upload PDF" chooser as a user's choice would. */
export async function choosePdf(app: App, name: string, bytes: { size: number } | { base64: string }): Promise<void> {
  await app.evaluate(
    `const [name, bytes] = arguments;
     const data = "base64" in bytes ? Uint8Array.from(atob(bytes.base64), (c) => c.charCodeAt(0)) : new Uint8Array(bytes.size);
     const transfer = new DataTransfer();
     transfer.items.add(new File([data], name, { type: "application/pdf" }));
     const input = document.querySelector('.gen-source input[type="file"]');
     input.files = transfer.files;
     input.dispatchEvent(new Event("change", { bubbles: true }));`,
    name,
    bytes,
  );
}

export async function waitUntil<T>(what: string, probe: () => Promise<T | null | undefined | false>, timeoutMs = 10_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((wait) => setTimeout(wait, 100));
  }
}
