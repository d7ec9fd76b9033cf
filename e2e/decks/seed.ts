// Seeded documents and a reader of the data file on disk for the deck suites.
import { randomUUID } from "node:crypto";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { App } from "../harness/app";

export type JsonCard = Record<string, unknown> & { id: string; type?: string; front: string; back: string; tags: string[] };
export interface JsonDeck {
  id: string;
  name: string;
  cards: JsonCard[];
  [member: string]: unknown;
}

export function seedCard(fields: Partial<JsonCard> = {}): JsonCard {
  return {
    id: randomUUID(),
    type: "basic",
    front: "",
    back: "",
    tags: [],
    createdAt: "2024-05-01T09:00:00.000Z",
    due: null,
    interval: 1,
    ease: 2.5,
    reps: 0,
    correctCount: 0,
    ratings: [],
    ...fields,
  };
}

export function seedDeck(name: string, cards: JsonCard[] = []): JsonDeck {
  return { id: randomUUID(), name, emoji: "brain", iconColor: "#38bdf8", colour: "#f0f0f0", cards, createdAt: "2024-05-01T09:00:00.000Z", lastStudied: null, streak: 0 };
}

export function seedDocument(decks: JsonDeck[]) {
  return { decks, settings: { hasCompletedOnboarding: true }, stats: {} };
}

/** The decks in the data file on disk now. */
export function decksOnDisk(app: App): JsonDeck[] {
  try {
    return (JSON.parse(readFileSync(join(app.dataDir, "kivora-data.json"), "utf8")) as { decks: JsonDeck[] }).decks;
  } catch {
    return [];
  }
}

const CONTENT = ["type", "front", "back", "tags", "text", "question", "options", "correctAnswer", "statement", "answer", "language"] as const;

/** What a card says, without ids and scheduling: the members the editors write, and whether it holds a PNG. */
export function cardContent(card: JsonCard): Record<string, unknown> {
  const content: Record<string, unknown> = {};
  for (const member of CONTENT) if (card[member] !== undefined) content[member] = card[member];
  if (card.imageUrl !== undefined || card.imageData !== undefined) {
    content.image = card.imageUrl === card.imageData && String(card.imageUrl).startsWith("data:image/png;base64,") ? "png" : "mismatch";
  }
  return content;
}

/** The content of each card of the named deck on disk, in stored order. */
export function deckContentOnDisk(app: App, name: string): Record<string, unknown>[] | null {
  const deck = decksOnDisk(app).find((candidate) => candidate.name === name);
  return deck ? deck.cards.map(cardContent) : null;
}

/** Opens a deck's screen through the command palette's "View" entry. */
export async function openDeck(app: App, name: string): Promise<void> {
  await app.press("Control+k");
  await app.waitForVisible({ css: ".palette-entry", text: `View ${name}` });
  await app.type(`view ${name}`);
  await app.press("Enter");
  await app.waitForScreen("screen-deck");
  await app.waitForVisible({ role: "heading", name });
}
