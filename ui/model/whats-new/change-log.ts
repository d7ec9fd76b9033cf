// The release notes built into the interface, newest entry first. Only the
// newest entry is ever shown; the older ones are the history behind it.

export type ChangeType = "new" | "improved" | "fixed" | "removed";

export interface ChangeItem {
  type: ChangeType;
  text: string;
}

export interface ChangeLogEntry {
  /** As the user sees it: "Beta - v" and the version number. */
  version: string;
  /** The release day as a date key, YYYY-MM-DD. */
  date: string;
  /** Headline points, shown as bullets before the changes. */
  highlights?: readonly string[];
  changes: readonly ChangeItem[];
}

const item = (type: ChangeType) => (text: string): ChangeItem => ({ type, text });
const added = item("new");
const improved = item("improved");
const fixed = item("fixed");
const removed = item("removed");

export const CHANGE_LOG: readonly ChangeLogEntry[] = [
  {
    version: "Beta - v0.9.7",
    date: "2026-09-21",
    changes: [
      added("FSRS-6 scheduling: every review is now planned from each card's own memory, and your earlier intervals carry over."),
      added("Speed round: answer against the clock and rate with ← and →."),
      added("Import Anki packages (.apkg and .colpkg) from the import screen or by dropping them on the window."),
      added("Command palette: press Ctrl+K to jump anywhere, start a deck or create one."),
      added("Daily reminder: a notification at the time you choose tells you how many cards are due."),
      improved("Your data file is backed up once before it moves to the new scheduler."),
      improved("Typed answers forgive capitals, accents and stray spaces."),
      improved("The home dashboard shows today's review, your streak and the week ahead at a glance."),
      improved("Statistics open faster on large collections."),
      improved("Deck search filters cards as you type."),
      improved("Switching themes reveals the new one from the button you pressed."),
      improved("Reduce motion now stills every animation except the signs that work is going on."),
      improved("Exported files are named after their deck."),
      improved("The keyboard shortcuts dialog lists the keys of every question type."),
      fixed("Streaks no longer break when you study just after midnight."),
      fixed("Due counts on the home and decks screens always agree."),
      fixed("Cards graded Again during a session come back before it ends."),
      fixed("CSV files with quoted line breaks import as whole cards."),
      fixed("Image cards keep their proportions when the window is resized."),
      fixed("The speed round's timer stops when the session ends."),
      fixed("Math on card faces is readable in the dark theme."),
      fixed("A duplicated deck no longer shares card identifiers with the original."),
      fixed("A session resumed after a restart continues from the right card."),
      fixed("The daily new-card allowance follows your own time zone."),
      fixed("Sign-up codes pasted with spaces or dashes are accepted."),
      fixed("Undo on the last card of a session restores its previous schedule."),
      fixed("Merging two decks keeps the accuracy history of both."),
      removed("The old SM-2 ease factor, replaced by each card's stability and difficulty."),
      removed("Cram mode: study any number of cards with a custom session size instead."),
    ],
  },
  {
    version: "Beta - v0.9.6",
    date: "2026-09-12",
    changes: [
      added("Code cards with syntax highlighting for common languages."),
      improved("The card editor previews each face as you type."),
      fixed("Decks with long names no longer overflow the decks screen."),
      fixed("The results screen counts a re-studied card once."),
    ],
  },
  {
    version: "Beta - v0.9.5",
    date: "2026-09-05",
    changes: [
      added("Google sign-in."),
      added("Profile pictures."),
      improved("Password reset links open Kivora directly."),
      fixed("Signing out clears the profile picture from this device."),
    ],
  },
  {
    version: "Beta - v0.9.4",
    date: "2026-08-29",
    changes: [
      added("Generate cards from your notes or a document."),
      improved("Multiple choice cards shuffle their options."),
      fixed("True/false cards show the right answer after a wrong choice."),
      removed("The experimental card templates."),
    ],
  },
  {
    version: "Beta - v0.9.3",
    date: "2026-08-22",
    changes: [
      added("Kivora deck files: share a deck with its cards and settings in one file."),
      improved("Exports to CSV and TSV keep line breaks inside cards."),
      fixed("The study heat map starts its weeks on the right day."),
    ],
  },
  {
    version: "Beta - v0.9.2",
    date: "2026-08-15",
    changes: [
      added("Flip styles: choose how a card turns over."),
      improved("Sound effects are softer and can be switched off."),
      fixed("Cloze cards with several gaps reveal each one correctly."),
    ],
  },
  {
    version: "Beta - v0.9.1",
    date: "2026-08-08",
    changes: [
      improved("Starting Kivora is quicker with large decks."),
      fixed("A card edited during a session keeps its schedule."),
      fixed("The daily goal counts reviews from today only."),
    ],
  },
  {
    version: "Beta - v0.9.0",
    date: "2026-08-01",
    highlights: [
      "Decks of seven card types: basic, reverse, cloze, multiple choice, true/false, code and image.",
      "Spaced repetition that schedules every card for you.",
      "Classic flip and typed answer study modes.",
      "Experience points, levels and daily streaks.",
      "A heat map of your study history.",
      "Import from CSV and TSV files.",
      "Export decks as CSV, TSV or Kivora deck files.",
      "Light and dark themes.",
      "Everything kept on your own device.",
      "Sign in with your email address.",
    ],
    changes: [],
  },
];
