// The small text format of card faces: code spans, bold, italics and line
// breaks over escaped text, with math typeset wherever it appears.
import { escapeHtml } from "./html";
import { extractMath, renderMath, restoreMath, type MathSegment } from "./math";

export const CODE_SPAN_STYLE =
  "background:var(--surface-3);padding:1px 5px;border-radius:3px;font-family:var(--font-code);font-weight:400;font-size:.9em";

/**
 * The markup passes on text without math. They run over the whole string in
 * this order, so emphasis marks inside a code span are converted as well.
 */
function miniMarkdown(text: string): string {
  return escapeHtml(text)
    .replace(/`([^`]+)`/g, `<code style="${CODE_SPAN_STYLE}">$1</code>`)
    .replace(/\*\*([^\n]+?)\*\*/g, "<strong>$1</strong>")
    .replace(/\*([^\n]+?)\*/g, "<em>$1</em>")
    .replace(/\n/g, "<br>");
}

export interface RichTextOptions {
  /** Typeset "\(…\)" and "\[…\]" (otherwise they stay text, as in source code). */
  math?: boolean;
  /** Apply the mini-markdown passes (otherwise the text is only escaped). */
  markdown?: boolean;
  /** A further pass over the HTML, run before the formulas are put back. */
  rewriteHtml?: (html: string) => string;
  /** A rewrite of each formula's source before it is typeset. */
  rewriteMath?: (source: string) => string;
  /** The one `\htmlStyle` style formulas may use (see `renderMath`). */
  trustedMathStyle?: string;
  /** Set display formulas inline too, for one-line places such as list rows. */
  inlineDisplay?: boolean;
}

/**
 * Text as HTML with its math typeset. A formula KaTeX cannot parse is shown as
 * written, escaped, and goes through `rewriteHtml` like the text around it.
 */
export function renderRichText(text: string, options: RichTextOptions = {}): string {
  const { math = true, markdown = true, rewriteHtml = (html: string) => html, rewriteMath, trustedMathStyle, inlineDisplay = false } = options;
  const extraction = math ? extractMath(text) : { text, segments: [] };
  const html = rewriteHtml(markdown ? miniMarkdown(extraction.text) : escapeHtml(extraction.text));
  const render = (segment: MathSegment): string => {
    const source = rewriteMath ? rewriteMath(segment.source) : segment.source;
    return renderMath(source, segment.display && !inlineDisplay, trustedMathStyle) ?? rewriteHtml(escapeHtml(segment.raw));
  };
  return restoreMath(html, extraction.segments, render);
}

/** Mini-markdown of the text as HTML: escaped, with code spans, bold, italics, line breaks and math. */
export function renderMiniMarkdown(text: string | null | undefined): string {
  return renderRichText(text ?? "");
}

/** Plain text as HTML: escaped, with math typeset and no other markup (question, options, statements). */
export function renderPlainTextWithMath(text: string | null | undefined): string {
  return renderRichText(text ?? "", { markdown: false });
}
