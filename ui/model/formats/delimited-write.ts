// Writing rows as comma- or tab-separated text: rows joined by CRLF, no line
// break after the last row and no byte-order mark.
import type { Delimiter } from "./delimited-read";

const NEEDS_QUOTES = {
  ",": /[",\n\r]/,
  "\t": /["\t\n\r]/,
  ";": /[";\n\r]/,
} as const satisfies Record<Delimiter, RegExp>;

/**
 * One field of a row: the value as text (absent as ""), between double quotes
 * with inner quotes doubled when it holds the delimiter, a quote or a line
 * break. Only the active delimiter counts: a comma in a TSV field stays bare.
 */
export function quoteField(value: unknown, delimiter: Delimiter): string {
  const text = value == null ? "" : String(value);
  return NEEDS_QUOTES[delimiter].test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

/** The rows as delimited text. */
export function writeDelimited(rows: readonly (readonly unknown[])[], delimiter: Delimiter): string {
  return rows.map((row) => row.map((field) => quoteField(field, delimiter)).join(delimiter)).join("\r\n");
}
