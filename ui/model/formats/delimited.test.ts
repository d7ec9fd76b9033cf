import { describe, expect, it } from "vitest";
import { detectDelimiter, readDelimited } from "./delimited-read";
import { quoteField, writeDelimited } from "./delimited-write";

describe("readDelimited", () => {
  it.each([
    ["plain fields", "a,b\nc,d", [["a", "b"], ["c", "d"]]],
    ["quoted delimiter", '"a, b",c', [["a, b", "c"]]],
    ["doubled quote", '"He said ""hi"""', [['He said "hi"']]],
    ["line breaks inside quotes", '"one\r\ntwo\nthree",x\ny,z', [["one\r\ntwo\nthree", "x"], ["y", "z"]]],
    ["CRLF line ends leave no carriage return", "a,b\r\nc,d\r\n", [["a", "b"], ["c", "d"]]],
    ["lone CR ends a line", "a,b\rc,d", [["a", "b"], ["c", "d"]]],
    ["byte-order mark dropped", "\uFEFFType,Front", [["Type", "Front"]]],
    ["empty fields and trailing delimiter", ",a,,", [["", "a", "", ""]]],
    ["blank line kept as one empty field", "a\n\nb", [["a"], [""], ["b"]]],
    ["quote inside an unquoted field is literal", 'say "hi",5\' 10"', [['say "hi"', "5' 10\""]]],
    ["spaces before an opening quote", 'a, "b, c"', [["a", "b, c"]]],
    ["text after a closing quote joins the field", '"ab"cd,e', [["abcd", "e"]]],
    ["unclosed quote is literal", 'a,"bc\nd', [["a", '"bc'], ["d"]]],
    ["empty quoted field", '"",x', [["", "x"]]],
    ["empty text", "", []],
    ["a mark alone", "\uFEFF", []],
  ])("%s", (_name, text, rows) => {
    expect(readDelimited(text, ",")).toEqual(rows);
  });

  it("reads tabs as the delimiter and leaves commas in TSV fields alone", () => {
    expect(readDelimited('a, b\t"c\td"\te', "\t")).toEqual([["a, b", "c\td", "e"]]);
  });

  it.each([
    ["tab in the first line", "Front\tBack\nx,y", "\t"],
    ["tab only in a later line", "Front,Back\nx\ty", ","],
    ["no tab", "a;b", ","],
  ])("detects the delimiter: %s", (_name, text, delimiter) => {
    expect(detectDelimiter(text)).toBe(delimiter);
    if (delimiter === "\t") expect(readDelimited(text)[0]).toEqual(["Front", "Back"]);
  });
});

describe("writeDelimited", () => {
  it.each([
    ["bare text", "plain", ",", "plain"],
    ["delimiter", "a,b", ",", '"a,b"'],
    ["quote doubled", 'He said "hi", then left', ",", '"He said ""hi"", then left"'],
    ["line feed", "one\ntwo", ",", '"one\ntwo"'],
    ["carriage return", "one\rtwo", ",", '"one\rtwo"'],
    ["tab in CSV stays bare", "a\tb", ",", "a\tb"],
    ["comma in TSV stays bare", "a,b", "\t", "a,b"],
    ["tab in TSV", "a\tb", "\t", '"a\tb"'],
    ["absent", undefined, ",", ""],
    ["number", 2.5, ",", "2.5"],
  ] as const)("quotes only when needed: %s", (_name, value, delimiter, written) => {
    expect(quoteField(value, delimiter)).toBe(written);
  });

  it("joins rows with CRLF, with no final line break and no byte-order mark", () => {
    const text = writeDelimited([["a", "b"], ["c", "d"]], ",");
    expect(text).toBe("a,b\r\nc,d");
  });

  it("reads back what it writes", () => {
    const rows = [["", " lead", 'q"uote', "a,b\tc", "line\r\nbreak\n", '"', "\uFEFF"], ["x"]];
    for (const delimiter of [",", "\t"] as const) {
      expect(readDelimited(writeDelimited(rows, delimiter), delimiter)).toEqual(rows);
    }
  });
});
