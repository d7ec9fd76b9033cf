// Math on card faces: "\(…\)" is inline math and "\[…\]" display math, typeset by
// KaTeX into an HTML string. The segments are lifted out of the text before any
// other markup pass runs and put back afterwards, so that backquotes, asterisks,
// line feeds and cloze braces inside a formula never reach those passes.
import katex from "katex";
import { escapeHtml } from "./html";

export interface MathSegment {
  /** The formula between the delimiters. */
  source: string;
  display: boolean;
  /** The segment as written, delimiters included. */
  raw: string;
}

export interface MathExtraction {
  /** The text with every segment replaced by a placeholder token. */
  text: string;
  segments: MathSegment[];
}

// Placeholders are built from private-use characters, which no markup pass
// touches; the same two characters are dropped from the input so that a
// token can only come from this module.
const OPEN = "\uE000";
const CLOSE = "\uE001";
const SENTINELS = /[\uE000\uE001]/g;
const TOKEN = /\uE000(\d+)\uE001/g;
const DELIMITED = /\\\(([\s\S]*?)\\\)|\\\[([\s\S]*?)\\\]/g;

export function extractMath(text: string): MathExtraction {
  const segments: MathSegment[] = [];
  const replaced = text.replace(SENTINELS, "").replace(DELIMITED, (raw: string, inline?: string, display?: string) => {
    segments.push(inline !== undefined ? { source: inline, display: false, raw } : { source: display ?? "", display: true, raw });
    return `${OPEN}${segments.length - 1}${CLOSE}`;
  });
  return { text: replaced, segments };
}

// Typesetting takes about a millisecond per formula, and list rows and faces
// render the same formulas again on every redraw: recent results are kept.
const TYPESET_CACHE_SIZE = 500;
const typeset = new Map<string, string | null>();

/**
 * The typeset formula, or null when KaTeX cannot parse it. Formulas are
 * untrusted; `trustedStyle` lets `\htmlStyle{…}{…}` through with exactly that
 * style, which the cloze back face uses to highlight answers inside formulas.
 */
export function renderMath(source: string, display: boolean, trustedStyle?: string): string | null {
  const key = `${display ? "D" : "I"}${trustedStyle ?? ""}\u0000${source}`;
  let html = typeset.get(key);
  if (html === undefined) {
    html = typesetNow(source, display, trustedStyle);
    if (typeset.size >= TYPESET_CACHE_SIZE) typeset.delete(typeset.keys().next().value!);
  } else {
    typeset.delete(key); // re-inserted below as the most recent
  }
  typeset.set(key, html);
  return html;
}

function typesetNow(source: string, display: boolean, trustedStyle: string | undefined): string | null {
  try {
    return katex.renderToString(source, {
      displayMode: display,
      throwOnError: true,
      strict: "ignore",
      trust: (context) => trustedStyle !== undefined && context.command === "\\htmlStyle" && context.style === trustedStyle,
    });
  } catch {
    return null;
  }
}

/** The typeset segment, or its escaped text as written when the formula is malformed. */
export function renderMathSegment(segment: MathSegment): string {
  return renderMath(segment.source, segment.display) ?? escapeHtml(segment.raw);
}

/** Puts each segment's HTML back in place of its placeholder. */
export function restoreMath(
  html: string,
  segments: readonly MathSegment[],
  render: (segment: MathSegment) => string = renderMathSegment,
): string {
  if (segments.length === 0) return html;
  return html.replace(TOKEN, (token, index: string) => {
    const segment = segments[Number(index)];
    return segment ? render(segment) : token;
  });
}
