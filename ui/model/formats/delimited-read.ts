// Reading comma- and tab-separated text into rows of fields.
//
// Quoting follows the common spreadsheet convention: a field that starts with a
// double quote runs to the matching closing quote, may hold delimiters and line
// breaks, and writes a literal quote as two. Lines end at LF, CRLF or a lone CR.
// Files in the wild are often loosely written, so the reader never fails:
// a quote in the middle of an unquoted field is an ordinary character, text after
// a closing quote joins the field, and an opening quote that is never closed is
// read as an ordinary character.

const QUOTE = 0x22;
const LF = 0x0a;
const CR = 0x0d;
const SPACE = 0x20;
const BOM = 0xfeff;

export type Delimiter = "," | "\t" | ";";

/** A tab when the first line (up to the first line feed) holds one, otherwise a comma. */
export function detectDelimiter(text: string): "," | "\t" {
  const lineEnd = text.indexOf("\n");
  const firstLine = lineEnd < 0 ? text : text.slice(0, lineEnd);
  return firstLine.includes("\t") ? "\t" : ",";
}

/**
 * The rows of the text, each a list of untrimmed fields. A leading byte-order
 * mark is dropped; a final line break adds no empty row. Blank lines come back
 * as rows of one empty field, for the caller to skip.
 */
export function readDelimited(text: string, delimiter: Delimiter = detectDelimiter(text)): string[][] {
  const rows: string[][] = [];
  forEachRow(text, delimiter, (row) => rows.push(row));
  return rows;
}

/**
 * The rows of `readDelimited` handed over one at a time, so that a large file
 * is never held as rows all at once.
 */
export function forEachRow(text: string, delimiter: Delimiter, visit: (row: string[]) => void): void {
  const n = text.length;
  const d = delimiter.charCodeAt(0);
  let i = n > 0 && text.charCodeAt(0) === BOM ? 1 : 0;
  if (i >= n) return;

  // Index of the first delimiter or line break at or after `from`.
  const fieldEnd = (from: number): number => {
    let e = from;
    while (e < n) {
      const c = text.charCodeAt(e);
      if (c === d || c === LF || c === CR) break;
      e++;
    }
    return e;
  };

  let row: string[] = [];
  for (;;) {
    let open = i;
    while (open < n && text.charCodeAt(open) === SPACE) open++;
    const quoted = open < n && text.charCodeAt(open) === QUOTE ? readQuoted(text, open + 1) : null;
    if (quoted) {
      const rest = fieldEnd(quoted.end);
      row.push(rest > quoted.end ? quoted.value + text.slice(quoted.end, rest) : quoted.value);
      i = rest;
    } else {
      const end = fieldEnd(i);
      row.push(text.slice(i, end));
      i = end;
    }

    if (i >= n) break;
    const c = text.charCodeAt(i);
    if (c === d) {
      i++;
      continue;
    }
    visit(row);
    row = [];
    i += c === CR && text.charCodeAt(i + 1) === LF ? 2 : 1;
    if (i >= n) return;
  }
  visit(row);
}

/**
 * The content of a quoted field whose opening quote ends just before `start`,
 * and the index after its closing quote; null when it is never closed.
 */
function readQuoted(text: string, start: number): { value: string; end: number } | null {
  let from = start;
  let doubled = false;
  for (;;) {
    const quote = text.indexOf('"', from);
    if (quote < 0) return null;
    if (text.charCodeAt(quote + 1) !== QUOTE) {
      const value = text.slice(start, quote);
      return { value: doubled ? value.replaceAll('""', '"') : value, end: quote + 1 };
    }
    doubled = true;
    from = quote + 2;
  }
}
