import { describe, expect, it } from "vitest";
import { testCard } from "../cards/test-cards";
import type { Card } from "../types";
import { readDelimited } from "./delimited-read";
import { cardsToDelimitedText, decksToDelimitedText, exportBack, exportFront } from "./export-columns";
import { EXPORT_MIME, exportFileName } from "./file-names";

describe("export Front and Back", () => {
  it.each<[string, Partial<Card>, string, string]>([
    ["basic", { front: "Q", back: "A" }, "Q", "A"],
    ["reverse", { type: "reverse", front: "Q", back: "A" }, "Q", "A"],
    ["no type reads as basic", { type: undefined, front: "Q", back: "A" }, "Q", "A"],
    ["image: placeholder front, caption back", { type: "image", front: "Cell", back: "Cell", imageData: "data:image/png;base64,AA" }, "Image card", "Cell"],
    ["tf without answer", { type: "tf", front: "f", statement: "Sky is blue" }, "Sky is blue", "True"],
    ["tf false, no statement", { type: "tf", front: "Sun is cold", answer: false }, "Sun is cold", "False"],
    ["mc by letter", { type: "mc", question: "Q?", options: ["w", "x", "y", "z"], correctAnswer: "C", back: "stale" }, "Q?", "y"],
    ["mc letter outside A-D takes option A", { type: "mc", question: "Q?", options: ["w", "x", "y", "z"], correctAnswer: "E" as Card["correctAnswer"] }, "Q?", "w"],
    ["mc older index", { type: "mc", front: "Q?", options: ["w", "x", "y", "z"], correct: 3 }, "Q?", "z"],
    ["mc empty option falls back to back", { type: "mc", question: "Q?", options: ["", "x"], back: "kept" }, "Q?", "kept"],
    ["cloze", { type: "cloze", text: "{{c1::A}} and {{B}}", front: "{{c1::A}} and {{B}}" }, "{{c1::A}} and {{B}}", "A; B"],
    ["code: whole code, language in its own column", { type: "code", language: "SQL", front: "SELECT *\nFROM t", back: "all rows" }, "SELECT *\nFROM t", "all rows"],
    ["missing strings", { front: undefined as unknown as string, back: undefined as unknown as string }, "", ""],
  ])("%s", (_name, fields, front, back) => {
    const card = testCard(fields);
    expect([exportFront(card), exportBack(card)]).toEqual([front, back]);
  });
});

describe("cardsToDelimitedText", () => {
  const rowsOf = (cards: Card[], deckName?: string) => readDelimited(cardsToDelimitedText(cards, ",", deckName), ",");

  it("writes the header and the type columns of each card", () => {
    const cards = [
      testCard({ type: "mc", question: "Q?", options: ["a", "b", "c", "d"], correctAnswer: "E" as Card["correctAnswer"], tags: ["x", "y"] }),
      testCard({ type: "mc", question: "Old", options: ["a", "b", "c", "d"], answer: 2 }),
      testCard({ type: "tf", statement: "S" }),
      testCard({ type: "cloze", text: "{{c1::A}} and {{B}}" }),
      testCard({ type: "code", front: "x", language: undefined }),
      testCard({ type: "image", back: "cap", imageUrl: "data:image/png;base64,QQ==" }),
    ];
    const [header, mc, oldMc, tf, cloze, code, image] = rowsOf(cards);
    expect(header).toEqual(["Type", "Front", "Back", "ClozeText", "MCOptions", "MCCorrect", "TFAnswer", "CodeLang", "ImageData", "Tags", "Interval", "Ease", "Reps", "Correct", "Due"]);
    expect(mc!.slice(0, 10)).toEqual(["mc", "Q?", "a", "", "a|b|c|d", "E", "", "", "", "x;y"]);
    expect(oldMc!.slice(2, 6)).toEqual(["c", "", "a|b|c|d", "C"]);
    expect(tf!.slice(0, 7)).toEqual(["tf", "S", "True", "", "", "", "True"]);
    expect(cloze!.slice(2, 4)).toEqual(["A; B", "{{c1::A}} and {{B}}"]);
    expect(code!.slice(7, 8)).toEqual([""]);
    expect(image!.slice(0, 9)).toEqual(["image", "Image card", "cap", "", "", "", "", "", "data:image/png;base64,QQ=="]);
  });

  it("writes progress, with defaults for absent values and New for no due day", () => {
    const fresh = testCard({ due: null });
    const studied = testCard({ interval: 12, ease: 2.1, reps: 4, correctCount: 3, due: "2024-05-13" });
    const bare = testCard({ due: "" });
    for (const member of ["interval", "ease", "reps", "correctCount"] as const) delete (bare as Partial<Card>)[member];
    const rows = rowsOf([fresh, studied, bare]).map((row) => row.slice(10));
    expect(rows.slice(1)).toEqual([
      ["1", "2.50", "0", "0", "New"],
      ["12", "2.10", "4", "3", "2024-05-13"],
      ["0", "2.50", "0", "0", "New"],
    ]);
  });

  it("quotes a front with quotes and a comma", () => {
    const text = cardsToDelimitedText([testCard({ front: 'He said "hi", then left' })], ",");
    expect(text.split("\r\n")[1]).toMatch(/^basic,"He said ""hi"", then left",/);
  });

  it("leads with the Deck column only for the all-decks export, which lists every deck's cards in order", () => {
    expect(rowsOf([testCard()], "Bio")[0]![0]).toBe("Deck");
    expect(rowsOf([testCard()])[0]![0]).toBe("Type");
    const text = decksToDelimitedText([
      { name: "A", cards: [testCard({ front: "1" }), testCard({ front: "2" })] },
      { name: "Empty", cards: [] },
      { name: "B", cards: [testCard({ front: "3" })] },
    ], "\t");
    expect(readDelimited(text, "\t").map((row) => row.slice(0, 3))).toEqual([["Deck", "Type", "Front"], ["A", "basic", "1"], ["A", "basic", "2"], ["B", "basic", "3"]]);
    expect(decksToDelimitedText([{ name: "Empty", cards: [] }], ",")).toBe(["Deck", "Type", "Front", "Back", "ClozeText", "MCOptions", "MCCorrect", "TFAnswer", "CodeLang", "ImageData", "Tags", "Interval", "Ease", "Reps", "Correct", "Due"].join(","));
  });
});

describe("exportFileName", () => {
  it("names files after the deck or all decks, with the local date for text", () => {
    // Late evening local time: the UTC date may already be the next day.
    const now = new Date(2024, 11, 31, 23, 30);
    expect(exportFileName("Renal", "kivora", now)).toBe("Renal.kivora");
    expect(exportFileName("Renal", "csv", now)).toBe("Renal-2024-12-31.csv");
    expect(exportFileName("Renal", "tsv", now)).toBe("Renal-2024-12-31.tsv");
    expect(exportFileName(null, "csv", now)).toBe("kivora-all-decks-2024-12-31.csv");
    expect(exportFileName(null, "tsv", now)).toBe("kivora-all-decks-2024-12-31.tsv");
    expect(EXPORT_MIME).toEqual({ kivora: "application/json", csv: "text/csv;charset=utf-8;", tsv: "text/tab-separated-values;charset=utf-8;" });
  });
});
