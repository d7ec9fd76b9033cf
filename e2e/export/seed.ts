// The decks the export suite starts from, and what their exports must hold.
import { seedCard, seedDeck, type JsonCard, type JsonDeck } from "../decks/seed";

const PNG = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

/** One card of every type, the first with progress; fields a spreadsheet must quote included. */
export function pharmacology(): JsonDeck {
  return {
    ...seedDeck("Pharmacology", [
      seedCard({
        front: 'Which drug is called "ASA", for short?',
        back: "Aspirin, acetylsalicylic acid",
        tags: ["nsaid", "pain"],
        due: "2024-06-03",
        dueDate: 1717372800000,
        interval: 12,
        ease: 2.36,
        reps: 5,
        correctCount: 4,
        ratings: [4, 4, 1, 4, 5],
        stability: 14.2,
        fsrsDifficulty: 5.1,
        introducedOn: "2024-05-02",
      }),
      seedCard({ type: "reverse", front: "Warfarin", back: "Vitamin K antagonist" }),
      seedCard({ type: "cloze", text: "{{c1::Atropine}} blocks {{muscarinic}} receptors", front: "{{c1::Atropine}} blocks {{muscarinic}} receptors" }),
      seedCard({
        type: "mc",
        question: "Which drug reverses opioids?",
        front: "Which drug reverses opioids?",
        options: ["Flumazenil", "Naloxone", "Atropine", "Glucagon"],
        correctAnswer: "B",
        correct: 1,
        back: "Naloxone",
      }),
      seedCard({ type: "tf", statement: "Penicillin is a macrolide.", front: "Penicillin is a macrolide.", answer: false, back: "False" }),
      seedCard({ type: "code", language: "SQL", front: "SELECT name\nFROM drugs;", back: "Lists every drug" }),
      seedCard({ type: "image", imageUrl: PNG, imageData: PNG, front: "Heart diagram", back: "Heart diagram", tags: ["anatomy"] }),
    ]),
    subject: "Medicine",
  };
}

/** The rows of Pharmacology's export, each field as the file writes it (quoted where it must be). */
function pharmacologyRows(tab: boolean): string[][] {
  const q = (field: string) => `"${field.replaceAll('"', '""')}"`;
  const onlyInCsv = (field: string) => (tab ? field : q(field));
  return [
    ["basic", q('Which drug is called "ASA", for short?'), onlyInCsv("Aspirin, acetylsalicylic acid"), "", "", "", "", "", "", "nsaid;pain", "12", "2.36", "5", "4", "2024-06-03"],
    ["reverse", "Warfarin", "Vitamin K antagonist", "", "", "", "", "", "", "", "1", "2.50", "0", "0", "New"],
    ["cloze", "{{c1::Atropine}} blocks {{muscarinic}} receptors", "Atropine; muscarinic", "{{c1::Atropine}} blocks {{muscarinic}} receptors", "", "", "", "", "", "", "1", "2.50", "0", "0", "New"],
    ["mc", "Which drug reverses opioids?", "Naloxone", "", "Flumazenil|Naloxone|Atropine|Glucagon", "B", "", "", "", "", "1", "2.50", "0", "0", "New"],
    ["tf", "Penicillin is a macrolide.", "False", "", "", "", "False", "", "", "", "1", "2.50", "0", "0", "New"],
    ["code", q("SELECT name\nFROM drugs;"), "Lists every drug", "", "", "", "", "SQL", "", "", "1", "2.50", "0", "0", "New"],
    ["image", "Image card", "Heart diagram", "", "", "", "", "", onlyInCsv(PNG), "anatomy", "1", "2.50", "0", "0", "New"],
  ];
}

export function anatomy(): JsonDeck {
  return seedDeck("Anatomy", [seedCard({ front: "Largest artery", back: "Aorta" })]);
}

const ANATOMY_ROW = ["basic", "Largest artery", "Aorta", "", "", "", "", "", "", "", "1", "2.50", "0", "0", "New"];
const HEADER = ["Type", "Front", "Back", "ClozeText", "MCOptions", "MCCorrect", "TFAnswer", "CodeLang", "ImageData", "Tags", "Interval", "Ease", "Reps", "Correct", "Due"];

const lines = (rows: string[][], tab: boolean) => rows.map((row) => row.join(tab ? "\t" : ",")).join("\r\n");

/** Pharmacology as CSV or TSV. */
export const pharmacologyText = (tab: boolean): string => lines([HEADER, ...pharmacologyRows(tab)], tab);

/** Pharmacology then Anatomy, each row led by its deck's name. */
export const allDecksText = (tab: boolean): string =>
  lines([["Deck", ...HEADER], ...pharmacologyRows(tab).map((row) => ["Pharmacology", ...row]), ["Anatomy", ...ANATOMY_ROW]], tab);

/** A deck's Kivora file as the export writes it, from the deck as stored. */
export function deckFileText(deck: JsonDeck, exportedAt: string): string {
  const file: Record<string, unknown> = { version: 1 };
  for (const key of ["name", "emoji", "iconColor", "colour", "subject", "description", "createdAt"]) if (deck[key] !== undefined) file[key] = deck[key];
  Object.assign(file, { exportedAt, cardCount: deck.cards.length, cards: deck.cards });
  return JSON.stringify(file, null, 2);
}

/** A card without its id. */
export function withoutId(card: JsonCard): Record<string, unknown> {
  const { id: _, ...rest } = card;
  return rest;
}

/** Today's local date key, as export file names carry it. */
export function todayKey(now = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
