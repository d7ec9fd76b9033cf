// What the dashboard and the statistics should show for a seeded document,
// worked out from the seed's own numbers (days, decks, cards) with plain
// arithmetic, independently of the interface's code.
import { dayAt, dayKey, keyOf, type SeedDay, type SeedDeck } from "./seed";

export type Range = "7d" | "30d" | "1y" | "all";
const RANGE_DAYS: Record<Exclude<Range, "all">, number> = { "7d": 7, "30d": 30, "1y": 365 };
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];
const INITIALS = ["S", "M", "T", "W", "T", "F", "S"];
const HOUR = 3_600_000;

const plural = (n: number, noun: string) => `${n} ${noun}${n === 1 ? "" : "s"}`;
const sum = (values: number[]) => values.reduce((a, b) => a + b, 0);

function inRange(offset: number, range: Range): boolean {
  return offset <= 0 && (range === "all" || offset > -RANGE_DAYS[range]);
}

const reviewsOn = (history: SeedDay[], offset: number) => history.find((day) => day.offset === offset)?.reviewed ?? 0;

/** Bar heights in percent: share of the largest, at least 3 %, 1.5 % when empty, all 0 when every count is 0. */
export function heights(counts: number[]): number[] {
  const largest = Math.max(1, ...counts);
  if (counts.every((c) => c === 0)) return counts.map(() => 0);
  return counts.map((c) => (c > 0 ? Math.max((c / largest) * 100, 3) : 1.5));
}

function level(totalXp: number) {
  let lvl = 1;
  let rest = totalXp;
  while (rest >= 100 * lvl) rest -= 100 * lvl++;
  return { level: lvl, inLevel: rest, needed: 100 * lvl };
}

const deckAccuracy = (deck: SeedDeck): number | null =>
  deck.accuracyHistory?.length ? Math.round(sum(deck.accuracyHistory.slice(-5)) / deck.accuracyHistory.slice(-5).length) : null;

/** Whether a deck's last session falls within the range (every deck for "all"). */
function studiedInRange(deck: SeedDeck, range: Range, now: number): boolean {
  if (range === "all") return true;
  if (typeof deck.studiedHoursAgo !== "number") return false;
  const first = dayAt(-(RANGE_DAYS[range] - 1), new Date(now));
  first.setHours(0, 0, 0, 0);
  return now - deck.studiedHoursAgo * HOUR >= first.getTime();
}

const isDue = (dueIn: number | null) => dueIn === null || dueIn <= 0;

export interface ExpectedBar {
  count: number;
  label: string;
  height: number;
  /** The date part of the tooltip is the page's short date of this day; "week of" bars name their first day. */
  dateKey: string;
  weekly: boolean;
}

export function expectedStatistics(history: SeedDay[], decks: SeedDeck[], stats: { streak: number; longestStreak: number; totalXp: number }, range: Range, now: number) {
  const days = history.filter((day) => inRange(day.offset, range));
  const reviewed = sum(days.map((d) => d.reviewed));
  const active = days.filter((d) => d.reviewed > 0).length;
  const correct = sum(days.filter((d) => !d.numeric).map((d) => d.correct));
  const total = sum(days.filter((d) => !d.numeric).map((d) => d.total));
  const allCards = decks.flatMap((deck) => deck.cards);
  const lvl = level(stats.totalXp);

  // Reviews per day.
  let bars: Omit<ExpectedBar, "height">[];
  if (range === "7d" || range === "30d") {
    const n = RANGE_DAYS[range];
    bars = Array.from({ length: n }, (_, i) => {
      const offset = i - (n - 1);
      return { count: reviewsOn(history, offset), label: INITIALS[dayAt(offset).getDay()]!, dateKey: dayKey(offset), weekly: false };
    });
  } else {
    const oldest = Math.min(...history.map((d) => d.offset));
    const weeks = range === "1y" ? 52 : Math.max(Math.ceil((-oldest + 1) / 7) + 1, 4);
    bars = Array.from({ length: weeks }, (_, k) => {
      const end = -(weeks - 1 - k) * 7;
      const count = sum(Array.from({ length: 7 }, (_, d) => reviewsOn(history, end - 6 + d)));
      const endDate = dayAt(end);
      const label = endDate.getDate() <= 7 || k === weeks - 1 ? MONTHS[endDate.getMonth()]! : "";
      return { count, label, dateKey: dayKey(end - 6), weekly: true };
    });
  }
  const barHeights = heights(bars.map((b) => b.count));

  const candidates = decks.filter((deck) => deckAccuracy(deck) !== null);
  const strongest = candidates
    .filter((deck) => studiedInRange(deck, range, now))
    .map((deck) => ({ name: deck.name, accuracy: deckAccuracy(deck)! }))
    .sort((a, b) => b.accuracy - a.accuracy)
    .slice(0, 5);

  const counts = { Easy: 0, Good: 0, Hard: 0, Again: 0 };
  for (const deck of decks.filter((d) => studiedInRange(d, range, now))) {
    for (const card of deck.cards) {
      for (const q of card.ratings) counts[q >= 5 ? "Easy" : q === 4 ? "Good" : q >= 2 ? "Hard" : "Again"]++;
    }
  }
  const rated = Math.max(1, sum(Object.values(counts)));

  return {
    cells: [
      { label: "Total reviews", value: String(reviewed), unit: "", hint: active > 0 ? `${active} active days` : "" },
      { label: "Current streak", value: String(stats.streak), unit: "days", hint: `best: ${stats.longestStreak}` },
      { label: "Level", value: String(lvl.level), unit: "", hint: `${lvl.inLevel}/${lvl.needed} XP` },
      { label: "Cards mastered", value: String(allCards.filter((c) => c.reps > 4).length), unit: "", hint: `of ${allCards.length}` },
    ],
    hint: { "7d": "last 7 days", "30d": "last 30 days", "1y": "last 52 weeks", all: "all time · by week" }[range],
    gap: { "7d": 10, "30d": 6, "1y": 3, all: 3 }[range],
    bars: bars.map((bar, i) => ({ ...bar, height: barHeights[i]! })),
    ring: { percent: total > 0 ? Math.round((correct / total) * 100) : 0, correctLine: total > 0 ? `${correct} / ${total} correct` : "" },
    strongest: strongest.map((row) => ({ name: row.name, accuracy: `${row.accuracy}%` })),
    strongestEmpty: strongest.length > 0 ? null : candidates.length === 0 ? "No decks studied yet" : "No deck activity in this range.",
    breakdownHint: range === "all" ? "all time" : `last ${range}`,
    breakdown: (["Easy", "Good", "Hard", "Again"] as const).map((label) => ({
      label,
      count: counts[label],
      percent: `${Math.round((counts[label] / rated) * 100)}%`,
    })),
  };
}

export function expectedDashboard(
  history: SeedDay[],
  decks: SeedDeck[],
  stats: { streak: number; longestStreak: number; totalXp: number },
  settings: { dailyGoal: number; newCardsPerDay: number },
  now: number,
) {
  const lvl = level(stats.totalXp);
  const percent = Math.round((lvl.inLevel / lvl.needed) * 100);

  const allCards = decks.flatMap((deck) => deck.cards);
  const dueCards = allCards.filter((c) => isDue(c.dueIn));
  const reviewsDue = dueCards.filter((c) => c.reps > 0).length;
  const newDue = dueCards.filter((c) => c.reps === 0).length;
  const allowance = Math.max(0, settings.newCardsPerDay - allCards.filter((c) => c.introducedToday).length);
  const reviews = Math.min(settings.dailyGoal, reviewsDue);
  const queue = reviews + Math.min(allowance, settings.dailyGoal - reviews, newDue);
  const dueDecks = decks.map((deck) => ({ deck, due: deck.cards.filter((c) => isDue(c.dueIn)).length })).filter((d) => d.due > 0);

  const today = history.find((d) => d.offset === 0);
  const todayTotal = today && !today.numeric ? today.total : 0;

  const rows = [...dueDecks]
    .sort((a, b) => b.due - a.due)
    .slice(0, 5)
    .map(({ deck, due }) => {
      const hours = typeof deck.studiedHoursAgo === "number" ? deck.studiedHoursAgo : null;
      const studied = hours === null ? "" : hours < 1 ? "just now" : hours < 24 ? `${hours}h ago` : Math.floor(hours / 24) === 1 ? "yesterday" : `${Math.floor(hours / 24)}d ago`;
      // The loader ends streaks whose deck was last studied before yesterday.
      const kept = hours !== null && hours < 24 + new Date(now).getHours() + new Date(now).getMinutes() / 60;
      const accuracy = deckAccuracy(deck);
      return {
        name: deck.name,
        streak: kept && deck.streak > 0 ? String(deck.streak) : "",
        meta: [`${deck.cards.length} cards`, ...(studied ? [studied] : [])],
        pill: `${due} DUE`,
        accuracy: accuracy === null ? "" : `${accuracy}%`,
      };
    });

  // Upcoming: cards due 1 to 6 days ahead.
  const upcomingCounts = Array.from({ length: 6 }, (_, i) => allCards.filter((c) => c.dueIn === i + 1).length);
  const upcomingHeights = heights(upcomingCounts);

  // The heat map: thirteen weeks, Monday first, ending on this week's Sunday.
  const sinceMonday = (new Date(now).getDay() + 6) % 7;
  const firstOffset = -sinceMonday - 12 * 7;
  const heat = Array.from({ length: 91 }, (_, i) => {
    const offset = firstOffset + i;
    const count = reviewsOn(history, offset);
    return { key: dayKey(offset), future: offset > 0, count: offset > 0 ? null : count };
  });
  const axis = [0, 4, 8, 12].map((week) => {
    const monday = dayAt(firstOffset + week * 7);
    return `${MONTHS[monday.getMonth()]} ${monday.getDate()}`;
  });

  return {
    level: { title: `Level ${lvl.level}`, percent: `${percent}%`, xp: `${lvl.inLevel}/${lvl.needed} XP` },
    review: {
      count: String(queue),
      line: [
        `Mixed from ${plural(dueDecks.length, "deck")}`,
        ...(queue > 0 ? [`~${Math.max(1, Math.round(queue * 0.26))} min`] : []),
        ...(dueCards.length > queue ? [`${dueCards.length} due, capped to ${queue} by your study limits`] : []),
      ],
    },
    cells: [
      { label: "Reviewed today", value: String(today?.reviewed ?? 0), unit: "", hint: (today?.reviewed ?? 0) > 0 ? "cards" : "none yet" },
      todayTotal > 0
        ? { label: "Accuracy", value: String(Math.round((today!.correct / todayTotal) * 100)), unit: "%", hint: "today" }
        : { label: "Accuracy", value: "-", unit: "", hint: "today" },
      { label: "Streak", value: String(stats.streak), unit: "days", hint: `best: ${stats.longestStreak}d` },
      { label: "Cards mastered", value: String(allCards.filter((c) => c.reps > 4).length), unit: "", hint: `of ${allCards.length}` },
    ],
    dueSummary: [plural(dueDecks.length, "deck"), `${sum(dueDecks.map((d) => d.due))} cards`],
    rows,
    upcoming: upcomingCounts.map((count, i) => {
      const initial = INITIALS[dayAt(i + 1).getDay()]!;
      return { label: initial, height: upcomingHeights[i]!, tip: `${initial}: ${count} ${count === 1 ? "card" : "cards"} due` };
    }),
    heat,
    axis,
  };
}

/** The 42 days of the month `offset` months from now, Monday first, with the history's reviews on them. */
export function expectedCalendar(history: SeedDay[], monthOffset: number, now: number) {
  const LONG = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
  const base = new Date(now);
  const first = new Date(base.getFullYear(), base.getMonth() + monthOffset, 1, 12);
  const lead = (first.getDay() + 6) % 7;
  const countByKey = new Map(history.map((d) => [dayKey(d.offset), d.reviewed]));
  const days = Array.from({ length: 42 }, (_, i) => {
    const date = new Date(first.getFullYear(), first.getMonth(), 1 - lead + i, 12);
    const count = countByKey.get(keyOf(date)) ?? 0;
    return {
      key: keyOf(date),
      day: String(date.getDate()),
      muted: date.getMonth() !== first.getMonth(),
      today: keyOf(date) === dayKey(0),
      tip: count > 0 ? plural(count, "review") : "",
    };
  });
  return { title: `${LONG[first.getMonth()]} ${first.getFullYear()}`, days };
}

/** The heat colour's share of the accent for a day count: 45 % at one review, 100 % from 71. */
export const heatShare = (count: number): string => ((0.45 + (Math.min(count, 71) / 71) * 0.55) * 100).toFixed(1);
