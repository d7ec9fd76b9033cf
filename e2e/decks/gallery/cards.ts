// Cards the dialog page opens on.
import type { Card } from "../../../ui/model/types";

const base = { id: "c1", tags: ["renal"], createdAt: "2024-05-01T09:00:00.000Z", due: null, interval: 1, ease: 2.5, reps: 0, correctCount: 0, ratings: [] };

export const DEMO_CARDS: Record<string, Card> = {
  basic: { ...base, type: "basic", front: String.raw`Filtration fraction \(FF = \frac{GFR}{RPF}\)`, back: "About 20%" },
  mc: {
    ...base,
    type: "mc",
    question: "Which segment reabsorbs most sodium?",
    front: "Which segment reabsorbs most sodium?",
    options: ["Proximal tubule", "Loop of Henle", "Distal tubule", "Collecting duct"],
    correct: 0,
    back: "Proximal tubule",
  },
  image: { ...base, type: "image", front: "", back: "" },
};
