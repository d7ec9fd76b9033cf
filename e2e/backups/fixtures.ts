// Data folders prepared as a user would have them after some weeks: a data file
// (whole or damaged) and automatic copies in backups/.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeDataDir } from "../harness/index";

function card(id: string) {
  return { id, type: "basic", front: `Front ${id}`, back: `Back ${id}`, tags: [], createdAt: "2025-01-01T00:00:00.000Z", due: null, interval: 0, ease: 2.5, reps: 0, correctCount: 0, ratings: [] };
}

/** A document with the named decks of `cards` cards each, onboarding done. */
export function documentWith(decks: Record<string, number>, theme = "dark") {
  return {
    decks: Object.entries(decks).map(([name, count], d) => ({
      id: `deck-${d}-${name.toLowerCase().replace(/\W+/g, "-")}`,
      name,
      emoji: "book",
      colour: "#4c8ef7",
      createdAt: "2025-01-01T00:00:00.000Z",
      streak: 0,
      cards: Array.from({ length: count }, (_, c) => card(`${d}-${c}`)),
    })),
    settings: { theme, hasCompletedOnboarding: true },
    stats: {},
  };
}

/** The file name the host gives a copy taken at `time`. */
export const copyName = (time: Date) => `kivora-data-${time.toISOString().replace(/:/g, "-")}.json`;

export interface PreparedFolder {
  dataDir: string;
  /** The copies written, by name, newest first. */
  copies: string[];
}

/** A data folder holding `data` (text is written as it is) and copies taken `hoursAgo`. */
export function prepareFolder(data: unknown, copies: Array<{ hoursAgo: number; data: unknown }>): PreparedFolder {
  const dataDir = makeDataDir("kivora-backups-");
  writeFileSync(join(dataDir, "kivora-data.json"), typeof data === "string" ? data : JSON.stringify(data));
  mkdirSync(join(dataDir, "backups"));
  const names = copies
    .sort((a, b) => a.hoursAgo - b.hoursAgo)
    .map(({ hoursAgo, data: copy }) => {
      const name = copyName(new Date(Date.now() - hoursAgo * 3_600_000));
      writeFileSync(join(dataDir, "backups", name), typeof copy === "string" ? copy : JSON.stringify(copy));
      return name;
    });
  return { dataDir, copies: names };
}

export const dataFileText = (dataDir: string) => readFileSync(join(dataDir, "kivora-data.json"), "utf8");

/** The names of the deck in the data file now. */
export const deckNamesOnDisk = (dataDir: string) =>
  (JSON.parse(dataFileText(dataDir)) as { decks: Array<{ name: string }> }).decks.map((deck) => deck.name);

/** Files kept aside beside the data file, with their content. */
export function setAsideFiles(dataDir: string): Array<{ name: string; text: string }> {
  return readdirSync(dataDir)
    .filter((name) => name.startsWith("kivora-data.corrupt-"))
    .map((name) => ({ name, text: readFileSync(join(dataDir, name), "utf8") }));
}

/** The copies in backups/, oldest first. */
export const copiesOnDisk = (dataDir: string) =>
  readdirSync(join(dataDir, "backups"))
    .filter((name) => name.startsWith("kivora-data-"))
    .sort();
