// Tag entry of the card editors: Enter or "," adds the typed tag.

/**
 * The tags after the input was entered: the trimmed input less one trailing
 * comma, appended unless blank or already present.
 */
export function addTag(tags: readonly string[], input: string): string[] {
  let tag = input.trim();
  if (tag.endsWith(",")) tag = tag.slice(0, -1);
  tag = tag.trim();
  if (tag === "" || tags.includes(tag)) return [...tags];
  return [...tags, tag];
}

/** The tags less the last one (Backspace in an empty input). */
export function removeLastTag(tags: readonly string[]): string[] {
  return tags.slice(0, -1);
}
