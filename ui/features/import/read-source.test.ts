import { describe, expect, it } from "vitest";
import { readDroppedFile } from "./read-source";

const file = (name: string, bytes: BlobPart) => new File([bytes], name);
const TYPED = "Type,Front,Back\ncloze,The {{sun}} is hot,\n";

describe("a file dropped on the page", () => {
  it.each([
    { name: "notes.TSV", bytes: "front\tback\nsol\tsun\n" as BlobPart, found: [{ front: "sol", back: "sun" }] },
    { name: "deck.csv", bytes: `\uFEFF${TYPED}`, found: [{ front: "The {{sun}} is hot", back: "" }] },
    { name: "backup.kivora", bytes: JSON.stringify({ name: "Saved", cards: [{ type: "tf", statement: "Sky is blue", back: "True" }] }), found: [{ front: "Sky is blue", back: "True" }] },
  ])("$name is read in the page", async ({ name, bytes, found }) => {
    const reading = await readDroppedFile(file(name, bytes));
    expect(reading.outcome).toBe("found");
    if (reading.outcome !== "found") return;
    expect(reading.source.previews.map(({ front, back }) => ({ front, back }))).toEqual(found);
  });

  it.each([
    // Not UTF-8 (UTF-16 with its byte-order mark), as the host refuses it.
    { name: "sheet.csv", bytes: new Uint8Array([0xff, 0xfe, 0x61, 0x00, 0x2c, 0x00]) as BlobPart, expected: { outcome: "message", message: "Failed to read file" } },
    { name: "archive.zip", bytes: "PK", expected: { outcome: "unsupported" } },
    { name: "README", bytes: "front,back", expected: { outcome: "unsupported" } },
    { name: "broken.kivora", bytes: "{not json", expected: { outcome: "message", message: "Not a valid Kivora file" } },
    // Outside the host the package cannot be read: the reading fails, it never throws.
    { name: "deck.apkg", bytes: "PK\u0003\u0004", expected: { outcome: "message", message: "Failed to parse Anki deck" } },
  ])("$name gives $expected.outcome", async ({ name, bytes, expected }) => {
    expect(await readDroppedFile(file(name, bytes))).toEqual(expected);
  });
});
