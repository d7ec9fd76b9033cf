// The rows of the keyboard-shortcuts dialog.

export interface ShortcutRow {
  keys: string[];
  action: string;
}

export interface ShortcutGroup {
  title: string;
  rows: ShortcutRow[];
}

export const SHORTCUT_GROUPS: readonly ShortcutGroup[] = [
  {
    title: "Global",
    rows: [
      { keys: ["Ctrl+K"], action: "Command palette" },
      { keys: ["Ctrl+,"], action: "Settings" },
      { keys: ["Ctrl+D"], action: "All decks" },
      { keys: ["Ctrl+H"], action: "Home" },
      { keys: ["Ctrl+I"], action: "Import" },
      { keys: ["F11"], action: "Toggle fullscreen" },
      { keys: ["Esc"], action: "Close modal" },
    ],
  },
  {
    title: "Study session",
    rows: [
      { keys: ["Space", "Enter"], action: "Flip card" },
      { keys: ["1"], action: "Again" },
      { keys: ["2"], action: "Hard" },
      { keys: ["3"], action: "Good" },
      { keys: ["4"], action: "Easy" },
      { keys: ["E"], action: "Edit card" },
      { keys: ["F"], action: "Flag card" },
      { keys: ["U"], action: "Undo rating" },
      { keys: ["Esc"], action: "End session" },
    ],
  },
  {
    title: "Study session · by question type",
    rows: [
      { keys: ["A", "B", "C", "D"], action: "Select option (multiple choice)" },
      { keys: ["A", "B"], action: "True / False (true-or-false cards)" },
      { keys: ["←", "→"], action: "Rate Again / Easy (Speed round)" },
    ],
  },
];
