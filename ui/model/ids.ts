/** A new random identifier (version-4 UUID, lower case) for a deck or a card. */
export function newId(): string {
  return crypto.randomUUID();
}
