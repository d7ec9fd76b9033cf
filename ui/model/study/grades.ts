// The four grade buttons every button-graded view shows: Again, Hard, Good and
// Easy, with the key, the answer quality and the colour of each.

export type GradeId = "again" | "hard" | "good" | "easy";
export type Quality = 1 | 2 | 4 | 5;

export interface Grade {
  id: GradeId;
  label: string;
  key: string;
  quality: Quality;
  /** The theme variable of the grade's colour. */
  colour: string;
}

export const GRADES: readonly Grade[] = [
  { id: "again", label: "Again", key: "1", quality: 1, colour: "var(--rating-again)" },
  { id: "hard", label: "Hard", key: "2", quality: 2, colour: "var(--rating-hard)" },
  { id: "good", label: "Good", key: "3", quality: 4, colour: "var(--rating-good)" },
  { id: "easy", label: "Easy", key: "4", quality: 5, colour: "var(--rating-easy)" },
];

/** The grade a key press chooses: "1" to "4", or null for any other key. */
export function gradeForKey(key: string): Grade | null {
  return GRADES.find((grade) => grade.key === key) ?? null;
}

