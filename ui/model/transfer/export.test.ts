import { describe, expect, it } from "vitest";
import { freshAppData } from "../defaults";
import { testCard } from "../cards/test-cards";
import { testDeck } from "../decks/test-decks";
import { addToNewDeck } from "./add";
import { exportAllDecks, exportDeck, exportDialogTitle } from "./export";
import { previewFromCsv, previewFromDeckFile, type SourceRead } from "./sources";

const NOW = new Date(2024, 4, 10, 15, 30);
const studied = testCard({ front: "Q", back: "A", reps: 5, due: "2024-06-01", stability: 12.5, interval: 9 });
const renal = testDeck({ name: "Renal", cards: [studied] });
const empty = testDeck({ name: "Empty" });

describe("exportDeck", () => {
  it.each([
    ["kivora", "Renal.kivora", "application/json", "Deck exported as Renal.kivora"],
    ["csv", "Renal-2024-05-10.csv", "text/csv;charset=utf-8;", "Deck exported as CSV"],
    ["tsv", "Renal-2024-05-10.tsv", "text/tab-separated-values;charset=utf-8;", "Deck exported as TSV"],
  ] as const)("as %s", (kind, fileName, mime, toast) => {
    const plan = exportDeck(renal, kind, NOW);
    expect(plan.toast).toBe(toast);
    expect(plan.files).toHaveLength(1);
    expect(plan.files[0]).toMatchObject({ fileName, mime });
  });

  it("writes text without the Deck column", () => {
    expect(exportDeck(renal, "tsv", NOW).files[0]!.text).toMatch(/^Type\tFront\t.*\r\nbasic\tQ\tA\t/);
  });
});

describe("exporting all decks", () => {
  it("writes one deck file per deck, in order", () => {
    const plan = exportAllDecks([renal, empty], "kivora", NOW);
    expect(plan.files.map((file) => file.fileName)).toEqual(["Renal.kivora", "Empty.kivora"]);
    expect(plan.toast).toBe("Exported 2 decks");
    expect(exportAllDecks([renal], "kivora", NOW).toast).toBe("Exported 1 deck");
  });

  it("writes every deck's cards into one text file led by the Deck column", () => {
    const plan = exportAllDecks([empty, renal], "csv", NOW);
    expect(plan).toMatchObject({ toast: "Exported all decks as CSV", files: [{ fileName: "kivora-all-decks-2024-05-10.csv", mime: "text/csv;charset=utf-8;" }] });
    expect(plan.files[0]!.text.split("\r\n").slice(1)).toEqual([expect.stringMatching(/^Renal,basic,Q,A,/)]);
    expect(exportAllDecks([empty], "tsv", NOW).files[0]!.text).toMatch(/^Deck\tType\t[^\r\n]*Due$/);
  });

  it.each(["kivora", "csv", "tsv"] as const)("writes nothing without decks (%s)", (kind) => {
    expect(exportAllDecks([], kind, NOW)).toEqual({ files: [], toast: "No decks to export" });
  });

  it("titles the dialog", () => {
    expect([exportDialogTitle("Renal"), exportDialogTitle(null)]).toEqual(['Export "Renal"', "Export all decks"]);
  });
});

describe("re-importing exports into a new deck", () => {
  const reimport = (read: SourceRead) => {
    if (!read.ok) throw new Error(read.message);
    const outcome = addToNewDeck(freshAppData(), read.source, read.source.previews.keys(), "", NOW);
    if (!outcome.ok) throw new Error(outcome.message);
    return outcome.data.decks[0]!;
  };

  it("keeps progress from a deck file and resets it from a CSV export", () => {
    const restored = reimport(previewFromDeckFile(exportDeck(renal, "kivora", NOW).files[0]!.text, NOW));
    expect(restored.name).toBe("Renal");
    expect(restored.cards[0]).toMatchObject({ reps: 5, due: "2024-06-01", stability: 12.5, interval: 9 });
    const fresh = reimport(previewFromCsv(exportDeck(renal, "csv", NOW).files[0]!.text, NOW));
    expect(fresh.cards[0]).toMatchObject({ front: "Q", back: "A", reps: 0, due: "2024-05-10", interval: 1 });
    expect(fresh.cards[0]).not.toHaveProperty("stability");
  });
});
