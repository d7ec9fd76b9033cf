import { describe, expect, it } from "vitest";
import { testDeck } from "../decks/test-decks";
import {
  countToSend,
  dataUrlPayload,
  deckLabel,
  failureMessage,
  generationBlocker,
  generationOutcome,
  generationRequest,
  initialTarget,
  pdfTooLarge,
  targetOptions,
  type CountChoice,
  type GenerationChoices,
} from "./request";

const biology = testDeck({ id: "bio", name: "Biology", emoji: "🧬" });
const physics = testDeck({ id: "phys", name: "Physics", emoji: "atom" });
const DECKS = [biology, physics];

const choices = (fields: Partial<GenerationChoices> = {}): GenerationChoices => ({
  notes: "",
  pdf: null,
  style: "mixed",
  countChoice: "10",
  customCount: 20,
  target: "new",
  newDeckName: "",
  ...fields,
});

it.each<[CountChoice, number, number]>([
  ["10", 55, 10],
  ["20", 55, 20],
  ["auto", 55, 20],
  ["custom", 37, 37],
  ["custom", 250, 100],
  ["custom", 0, 1],
  ["custom", -4, 1],
  ["custom", 12.6, 13],
  ["custom", Number.NaN, 20],
])("count %s with a custom value of %d sends %d", (choice, custom, sent) => {
  expect(countToSend(choice, custom)).toBe(sent);
});

describe("the target deck", () => {
  it("lists every deck, its emoji first unless it is an icon name, then a new deck", () => {
    expect(targetOptions(DECKS)).toEqual([
      { value: "bio", label: "🧬 Biology" },
      { value: "phys", label: "Physics" },
      { value: "new", label: "New deck..." },
    ]);
  });

  it("starts at the first deck, or a new deck when there are none", () => {
    expect(initialTarget(DECKS)).toBe("bio");
    expect(initialTarget([])).toBe("new");
  });

  it.each([
    ["new", "  Cells  ", "Cells"],
    ["new", "", "AI Generated"],
    ["new", "  ", "AI Generated"],
    ["new", "y".repeat(70), "y".repeat(50)],
    ["phys", "ignored", "Physics"],
    ["gone", "ignored", "deck"],
  ])("target %s with the name %j is labelled %j", (target, name, label) => {
    expect(deckLabel(target, name, DECKS)).toBe(label);
  });
});

describe("the request", () => {
  it("sends the trimmed notes, the count, the style and an existing deck with its id", () => {
    const body = generationRequest(choices({ notes: "  Cells divide.\n", style: "quiz", countChoice: "custom", customCount: 250, target: "phys" }), DECKS);
    expect(body).toEqual({ notes: "Cells divide.", style: "quiz", count: 100, deckName: "Physics", deckId: "phys" });
  });

  it("sends a PDF instead of notes, and a new deck by its name alone", () => {
    const body = generationRequest(choices({ notes: "left over", pdf: { name: "a.pdf", data: "JVBERi0=" }, newDeckName: "" }), DECKS);
    expect(body).toEqual({ pdf: "JVBERi0=", style: "mixed", count: 10, deckName: "AI Generated" });
  });

  it.each([
    [false, "notes", null, "Please sign in first"],
    [true, "   ", null, "Add notes or upload a PDF first"],
    [true, "notes", null, null],
    [true, "", { name: "a.pdf", data: "x" }, null],
  ] as const)("signed in %s with notes %j and PDF %o: %j", (signedIn, notes, pdf, blocker) => {
    expect(generationBlocker(signedIn, { notes, pdf })).toBe(blocker);
  });

  it("takes a PDF of exactly 10 MB and refuses one byte more; keeps the data after the first comma", () => {
    expect(pdfTooLarge(10_485_760)).toBe(false);
    expect(pdfTooLarge(10_485_761)).toBe(true);
    expect(dataUrlPayload("data:application/pdf;base64,JVBER,i0")).toBe("JVBER,i0");
  });
});

describe("the service's answer", () => {
  const card = { type: "basic", front: "F", back: "B" };
  it.each([
    [{ ok: false, status: 422, error: "These notes have no facts to turn into cards." }, "These notes have no facts to turn into cards."],
    [{ ok: false, status: 502 }, "Request failed (502)"],
    [{ ok: false, status: 500, error: "" }, "Request failed (500)"],
    [{ ok: true, status: 200 }, "No cards were generated"],
    [{ ok: true, status: 200, cards: [] }, "No cards were generated"],
    [{ ok: true, status: 200, cards: { 0: card } }, "No cards were generated"],
    [{ ok: true, status: 200, cards: [{ type: "cloze", text: "no blank" }] }, "No cards were generated"],
  ])("%o fails with %j", (reply, message) => {
    expect(generationOutcome(reply)).toEqual({ ok: false, message });
  });

  it("succeeds with the valid cards", () => {
    expect(generationOutcome({ ok: true, status: 200, cards: [card, { type: "mc" }] })).toEqual({ ok: true, cards: [card] });
  });

  it.each([
    [new SyntaxError("Unexpected token '<'"), "Unexpected token '<'"],
    [new TypeError("Failed to fetch"), "Failed to fetch"],
    [new Error(""), "Generation failed"],
    [undefined, "Generation failed"],
  ])("a failure %o reads %j", (error, message) => {
    expect(failureMessage(error)).toBe(message);
  });
});
