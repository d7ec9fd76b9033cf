// Cards for the benchmarks' large documents: every card type, tags on half the
// cards, math on one in ten, and a mix of new, due and later cards.
import { seedCard, type JsonCard } from "../e2e/decks/seed";

const TOPICS = ["renal", "cardiac", "hepatic", "neural", "pulmonary", "endocrine", "immune", "muscle"];

/** A varied card: every type, tags on half the cards, math on one in ten. */
export function generatedCard(n: number): JsonCard {
  const topic = TOPICS[n % TOPICS.length]!;
  const tags = n % 2 ? [topic, `set-${n % 40}`] : [];
  const math = n % 10 === 0 ? String.raw` with \(k_{${n}} = \frac{${n}}{x^2}\)` : "";
  switch (n % 6) {
    case 0:
      return seedCard({ front: `Fact ${n} about ${topic} physiology${math}`, back: `Answer ${n}`, tags });
    case 1:
      return seedCard({ type: "cloze", text: `In ${topic} tissue, {{c1::process ${n}}} happens${math}`, front: `In ${topic} tissue, {{c1::process ${n}}} happens`, back: "", tags });
    case 2:
      return seedCard({ type: "mc", question: `Question ${n} on ${topic}?`, front: `Question ${n} on ${topic}?`, options: ["One", "Two", "Three", "Four"], correctAnswer: "B", back: "Two", tags });
    case 3:
      return seedCard({ type: "tf", statement: `Statement ${n} about ${topic} holds`, front: `Statement ${n} about ${topic} holds`, answer: true, back: "True", tags, due: "2024-01-01" });
    case 4:
      return seedCard({ type: "reverse", front: `Term ${n} (${topic})`, back: `Definition ${n}`, tags, reps: 3, correctCount: 2, stability: 4, fsrsDifficulty: 5 + (n % 5), due: "2099-01-01" });
    default:
      return seedCard({ type: "code", front: `function f${n}() { return "${topic}"; }`, back: `Returns ${topic}`, language: "JavaScript", tags });
  }
}
