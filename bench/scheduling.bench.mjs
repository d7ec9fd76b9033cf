// Scheduling benchmarks: FSRS-6 next() calls per second, scheduleReview(), and the
// daily study queue over a document of 100,000 cards in 200 decks, half of them due.
//
//   node bench/scheduling.bench.mjs      (or bench/run-scheduling)

import { performance } from "node:perf_hooks";
import { withUiModules } from "./ui-modules.mjs";

await withUiModules({
  fsrs: "model/scheduling/fsrs.ts",
  review: "model/scheduling/review.ts",
  queue: "model/scheduling/queue.ts",
}, run);

function run({ createScheduler, emptyCard, State }, { scheduleReview }, { buildStudyQueue, dueCards, remainingNewToday }) {
  const DAY = 86_400_000;
  const now = new Date("2024-05-10T09:00:00.000Z");
  const random = lcg(42);
  let sink = 0;

  // --- next(): a pool of realistic review cards (and a few new ones), all four grades.
  const scheduler = createScheduler();
  const pool = Array.from({ length: 4096 }, (_, i) => {
    if (i % 16 === 0) return emptyCard(now);
    const stability = 0.2 + random() * 400;
    const elapsed = Math.floor(random() * stability * 2);
    return {
      due: now,
      stability,
      difficulty: 1 + random() * 9,
      elapsed_days: 0,
      scheduled_days: 0,
      state: State.Review,
      last_review: new Date(now.getTime() - elapsed * DAY),
    };
  });
  const nextCalls = 1_000_000;
  const nextNs = bestOf(3, nextCalls, () => {
    for (let i = 0; i < nextCalls; i++) sink += scheduler.next(pool[i & 4095], now, (i & 3) + 1).scheduled_days;
  });

  // --- scheduleReview(): the stored-card round trip the study session makes per answer.
  const stored = pool.map((c, i) =>
    c.state === State.New
      ? { id: `c${i}`, reps: 0, due: null, interval: 1 }
      : { id: `c${i}`, reps: 3, stability: c.stability, fsrsDifficulty: c.difficulty, interval: 5, lastReview: "2024-05-01", due: "2024-05-06" },
  );
  const qualities = [1, 2, 4, 5];
  const reviewCalls = 300_000;
  const reviewNs = bestOf(3, reviewCalls, () => {
    for (let i = 0; i < reviewCalls; i++) sink += scheduleReview(stored[i & 4095], qualities[i & 3], now).interval;
  });

  // --- the queue: 200 decks of 500 cards; half due (reviews over the last 60 days, some new), half ahead.
  const today = "2024-05-10";
  const decks = Array.from({ length: 200 }, (_, d) => ({
    id: `deck-${d}`,
    cards: Array.from({ length: 500 }, (_, c) => {
      const isDueCard = (d * 500 + c) % 2 === 0;
      const isNew = random() < 0.1;
      const offset = 1 + Math.floor(random() * 60);
      return {
        id: `${d}-${c}`,
        front: "front",
        back: "back",
        reps: isNew ? 0 : 1 + Math.floor(random() * 20),
        due: isNew && isDueCard ? null : dayKey(Date.UTC(2024, 4, 10) + (isDueCard ? -offset : offset) * DAY),
        introducedOn: (d * 500 + c) % 20_000 === 1 ? today : "2024-03-01",
        lastReview: "2024-04-01",
        interval: offset,
        stability: 10,
        fsrsDifficulty: 5,
      };
    }),
  }));
  const cardCount = decks.reduce((n, deck) => n + deck.cards.length, 0);
  const dueCount = decks.reduce((n, deck) => n + dueCards(deck, today).length, 0);
  const allowance = remainingNewToday(decks, 20, today);

  const queueCases = [
    ["buildStudyQueue, limit 200", () => buildStudyQueue(decks, 200, allowance, false, today)],
    ["buildStudyQueue, limit 500", () => buildStudyQueue(decks, 500, allowance, false, today)],
    ["buildStudyQueue, limit 500, study ahead", () => buildStudyQueue(decks, 500, allowance, true, today)],
    ["dueCards over all decks", () => decks.reduce((n, deck) => n + dueCards(deck, today).length, 0)],
    ["remainingNewToday", () => remainingNewToday(decks, 20, today)],
  ];
  const queueResults = queueCases.map(([name, fn]) => {
    for (let i = 0; i < 5; i++) sink += size(fn());
    const wall = [];
    const cpu = [];
    for (let i = 0; i < 25; i++) {
      const m = measure(() => (sink += size(fn())));
      wall.push(m.wallMs);
      cpu.push(m.cpuMs);
    }
    return { name, wall: median(wall), cpu: median(cpu), best: Math.min(...cpu) };
  });

  console.log(`Node ${process.version}; ${cardCount} cards in ${decks.length} decks, ${dueCount} due, new-card allowance ${allowance}`);
  console.log("CPU time of this process (best run); wall time in brackets, which grows when other work shares the cores.");
  console.log("");
  for (const [name, m, goal] of [["next()", nextNs, "   goal < 2000 ns"], ["scheduleReview()", reviewNs, ""]]) {
    console.log(`${name.padEnd(40)} ${m.cpu.toFixed(0).padStart(7)} ns/call (${m.wall.toFixed(0)} ns)  ${fmtRate(1e9 / m.cpu)} calls/s${goal}`);
  }
  for (const { name, wall, cpu, best } of queueResults) {
    const goal = name === "buildStudyQueue, limit 200" ? "   goal < 30 ms" : "";
    console.log(`${name.padEnd(40)} ${cpu.toFixed(2).padStart(7)} ms median, ${best.toFixed(2)} ms best (${wall.toFixed(2)} ms)${goal}`);
  }
  if (Number.isNaN(sink)) console.log("");
}

function size(result) {
  return typeof result === "number" ? result : result.length;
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

/** Per-operation time in ns of the best of `runs` runs, after one warm-up run. */
function bestOf(runs, operations, fn) {
  fn();
  let cpu = Infinity;
  let wall = Infinity;
  for (let i = 0; i < runs; i++) {
    const m = measure(fn);
    cpu = Math.min(cpu, (m.cpuMs * 1e6) / operations);
    wall = Math.min(wall, (m.wallMs * 1e6) / operations);
  }
  return { cpu, wall };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function dayKey(ms) {
  return new Date(ms).toISOString().slice(0, 10);
}

function fmtRate(perSecond) {
  return perSecond >= 1e6 ? `${(perSecond / 1e6).toFixed(2)} M` : `${(perSecond / 1e3).toFixed(0)} k`;
}

function lcg(seed) {
  return () => {
    seed = (seed * 16807) % 2147483647;
    return (seed - 1) / 2147483646;
  };
}
