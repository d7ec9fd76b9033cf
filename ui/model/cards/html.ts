// Escaping of user text placed into HTML, both as content and inside double-quoted attributes.

/** Replaces &, <, > and the double quote by their entities; single quotes stay. */
export function escapeHtml(text: string): string {
  return text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;").replaceAll('"', "&quot;");
}
