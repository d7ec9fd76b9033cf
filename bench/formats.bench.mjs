// Import and export benchmarks: a 50,000-row CSV read for the import screen
// (Kivora's typed layout and a plain two-column file), the CSV export of the
// same cards, and a 20,000-note Anki result taken to preview rows and added to
// a new deck.
//
//   node bench/formats.bench.mjs      (or bench/run formats)

import { performance } from "node:perf_hooks";
import { withUiModules } from "./ui-modules.mjs";

await withUiModules({
  formats: "model/formats/index.ts",
  transfer: "model/transfer/index.ts",
  defaults: "model/defaults.ts",
}, run);

function run({ readDelimited, cardsToDelimitedText }, { previewFromCsv, previewFromAnki, addToNewDeck }, { freshAppData }) {
  const ROWS = 50_000;
  const now = new Date("2024-05-10T09:00:00.000Z");
  const random = lcg(7);
  let sink = 0;

  // Cards shaped like real ones: every type, text with commas, quotes, line breaks and letters outside ASCII.
  const words = ["renal", "glomérulo", "filtration", "Na⁺/K⁺", "ATPase", "\"loop\"", "of", "Henle", "pression,", "osmotique", "μg", "(ADH)"];
  const phrase = (n) => Array.from({ length: n }, () => words[Math.floor(random() * words.length)]).join(" ");
  const types = ["basic", "basic", "basic", "reverse", "cloze", "mc", "tf", "code"];
  const cards = Array.from({ length: ROWS }, (_, i) => {
    const type = types[i % types.length];
    const card = { id: `c${i}`, type, front: phrase(8), back: phrase(12), tags: ["nephro", `week-${i % 12}`], createdAt: now.toISOString(), due: i % 3 ? "2024-05-20" : null, interval: 1 + (i % 30), ease: 2.5, reps: i % 9, correctCount: i % 5, ratings: [] };
    if (type === "cloze") card.text = card.front = `The {{c1::${phrase(2)}}} is ${phrase(6)}`;
    if (type === "mc") Object.assign(card, { question: card.front, options: [phrase(2), phrase(2), phrase(2), phrase(2)], correctAnswer: "B" });
    if (type === "tf") Object.assign(card, { statement: card.front, answer: i % 2 === 0 });
    if (type === "code") Object.assign(card, { front: `function f${i}(x) {\n  return "x" + x;\n}`, language: "JavaScript" });
    return card;
  });

  const typedCsv = cardsToDelimitedText(cards, ",");
  const twoColumnCsv = ["Front,Back", ...cards.map((card) => `"${card.front.replaceAll('"', '""')}","${card.back.replaceAll('"', '""')}"`)].join("\r\n");
  const ankiResult = { decks: [{ name: "Nephrology", cards: cards.slice(0, 20_000).map((card, i) => ({ type: i % 10 === 0 ? "cloze" : "basic", front: card.front, back: card.back, text: i % 10 === 0 ? card.front : null, tags: card.tags })) }] };
  const data = freshAppData();

  const cases = [
    [`readDelimited, ${ROWS} rows typed CSV`, () => readDelimited(typedCsv, ",").length, ""],
    [`previewFromCsv, ${ROWS} rows typed CSV`, () => check(previewFromCsv(typedCsv, now), ROWS), "goal ≤ 300 ms"],
    [`previewFromCsv, ${ROWS} rows two-column`, () => check(previewFromCsv(twoColumnCsv, now), ROWS), "goal ≤ 300 ms"],
    [`cardsToDelimitedText, ${ROWS} cards`, () => cardsToDelimitedText(cards, ",").length, ""],
    ["previewFromAnki + addToNewDeck, 20,000 notes", () => {
      const read = previewFromAnki(ankiResult, now);
      const added = addToNewDeck(data, read.source, read.source.previews.keys(), "", now);
      return added.data.decks[0].cards.length;
    }, "goal ≤ 1 s (with the host's reading)"],
  ];
  const results = cases.map(([name, fn, goal]) => {
    for (let i = 0; i < 3; i++) sink += fn();
    const wall = [];
    const cpu = [];
    for (let i = 0; i < 11; i++) {
      const m = measure(() => (sink += fn()));
      wall.push(m.wallMs);
      cpu.push(m.cpuMs);
    }
    return { name, goal, wall: median(wall), cpu: median(cpu), best: Math.min(...cpu) };
  });

  console.log(`Node ${process.version}; typed CSV ${(typedCsv.length / 1e6).toFixed(1)} M characters, two-column ${(twoColumnCsv.length / 1e6).toFixed(1)} M`);
  console.log("CPU time of this process (median of 11, best); wall time in brackets, which grows when other work shares the cores.");
  console.log("");
  for (const { name, goal, wall, cpu, best } of results) {
    console.log(`${name.padEnd(48)} ${cpu.toFixed(1).padStart(7)} ms median, ${best.toFixed(1)} ms best (${wall.toFixed(1)} ms)  ${goal}`);
  }
  if (Number.isNaN(sink)) console.log("");
}

function check(read, rows) {
  if (!read.ok || read.source.previews.length !== rows) throw new Error(`expected ${rows} rows, got ${read.ok ? read.source.previews.length : read.message}`);
  return read.source.previews.length;
}

/** Wall and CPU time of one call of fn, in ms. */
function measure(fn) {
  const cpu0 = process.cpuUsage();
  const wall0 = performance.now();
  fn();
  const wallMs = performance.now() - wall0;
  const cpu = process.cpuUsage(cpu0);
  return { wallMs, cpuMs: (cpu.user + cpu.system) / 1000 };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function lcg(seed) {
  return () => {
    seed = (seed * 16807) % 2147483647;
    return (seed - 1) / 2147483646;
  };
}
