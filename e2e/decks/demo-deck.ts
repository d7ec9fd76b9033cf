// A realistic deck for screenshots and the benchmark: every card type, math,
// tags, due and reviewed cards, and other decks to move cards to.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { seedCard, seedDeck, seedDocument, type JsonCard } from "./seed";

const png = readFileSync(fileURLToPath(new URL("../../ui/assets/public/logo-mark.png", import.meta.url))).toString("base64");
export const DEMO_IMAGE = `data:image/png;base64,${png}`;

const reviewed = (fields: Partial<JsonCard>): JsonCard =>
  seedCard({ reps: 4, correctCount: 3, interval: 6, stability: 5.2, fsrsDifficulty: 4.8, lastReview: "2024-05-01", due: "2024-05-07", ratings: [4, 4, 2, 4], ...fields });

export function demoCards(): JsonCard[] {
  return [
    seedCard({ front: String.raw`Glomerular filtration rate: \(GFR = K_f \times (P_{GC} - P_{BS} - \pi_{GC})\)`, back: "Driven by the **net filtration pressure**.", tags: ["renal", "formulas"] }),
    seedCard({ type: "cloze", text: "The {{c1::loop of Henle}} creates the medullary gradient", front: "The {{c1::loop of Henle}} creates the medullary gradient", back: "", tags: ["renal"] }),
    reviewed({ type: "mc", question: "Which segment reabsorbs most sodium?", front: "Which segment reabsorbs most sodium?", options: ["Proximal tubule", "Loop of Henle", "Distal tubule", "Collecting duct"], correctAnswer: "A", back: "Proximal tubule", tags: ["renal", "exam"] }),
    seedCard({ type: "tf", statement: "ADH makes the collecting duct less permeable to water", front: "ADH makes the collecting duct less permeable to water", answer: false, back: "False", due: "2024-05-02" }),
    seedCard({ type: "code", front: "def clearance(u, v, p):\n    return u * v / p", back: "Renal clearance from urine and plasma concentrations", language: "Python", tags: ["formulas"] }),
    seedCard({ type: "image", front: "The nephron", back: "The nephron", imageUrl: DEMO_IMAGE, imageData: DEMO_IMAGE, tags: ["anatomy"] }),
    seedCard({ type: "reverse", front: "Aldosterone", back: "Hormone that raises sodium reabsorption in the collecting duct" }),
    reviewed({ front: String.raw`Henderson–Hasselbalch: \[pH = pK_a + \log\frac{[HCO_3^-]}{0.03\,P_{CO_2}}\]`, back: "Used to read acid–base disorders.", flagged: true, fsrsDifficulty: 8.4 }),
    ...Array.from({ length: 32 }, (_, index) =>
      (index % 3 === 0 ? reviewed : seedCard)({
        front: `Renal fact ${index + 1}: ${["renin release", "the macula densa", "potassium handling", "urea recycling"][index % 4]}`,
        back: `Answer ${index + 1}`,
        tags: index % 2 ? ["renal"] : [],
      }),
    ),
  ];
}

export function demoDocument(theme: "dark" | "light") {
  const main = { ...seedDeck("Renal Physiology", demoCards()), streak: 3, subject: "Physiology", accuracyHistory: [72, 80, 84] };
  const others = ["Cardiology", "Pharmacology", "Neuroscience", "Immunology", "Biochemistry", "Anatomy"].map((name, index) =>
    seedDeck(name, Array.from({ length: index + 2 }, (_, n) => seedCard({ front: `${name} ${n + 1}`, back: "…" }))),
  );
  const document = seedDocument([main, seedDeck("Empty Deck"), ...others]);
  return { ...document, settings: { ...document.settings, theme } };
}
