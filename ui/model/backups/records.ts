// One automatic copy of the data file as `list_backups` reports it, and how it is shown.
import { formatTime24 } from "../clock-time";
import { localDateKey, todayKey, yesterdayKey } from "../dates";
import { MONTHS_SHORT } from "../stats/format";

export interface BackupRecord {
  /** The copy's file name; what `restore_backup` takes. */
  name: string;
  /** When the copy was taken, ISO 8601 UTC. */
  time: string;
  /** Bytes. */
  size: number;
  /** Null when the copy does not hold a readable document. */
  decks: number | null;
  cards: number | null;
}

const isCount = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value >= 0;

/** The records of a `list_backups` reply, newest first; anything malformed is left out. */
export function readBackupList(reply: unknown): BackupRecord[] {
  if (!Array.isArray(reply)) return [];
  const records: BackupRecord[] = [];
  for (const item of reply) {
    if (typeof item !== "object" || item === null) continue;
    const { name, time, size, decks, cards } = item as Record<string, unknown>;
    if (typeof name !== "string" || typeof time !== "string" || Number.isNaN(Date.parse(time)) || !isCount(size)) continue;
    const readable = isCount(decks) && isCount(cards);
    records.push({ name, time, size, decks: readable ? decks : null, cards: readable ? cards : null });
  }
  return records.sort((a, b) => Date.parse(b.time) - Date.parse(a.time));
}

/** Whether the copy holds a document that can be restored. */
export const isRestorable = (record: BackupRecord): boolean => record.decks !== null && record.cards !== null;

/** The newest copy that can be restored, if any. */
export function newestRestorable(records: readonly BackupRecord[]): BackupRecord | undefined {
  return records.find(isRestorable);
}

/** The copy's time in local time: "Today, 16:27", "Yesterday, 09:05" or "3 Dec 2026, 18:40". */
export function formatBackupTime(iso: string, now: Date = new Date()): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return iso;
  const clock = formatTime24({ hours: at.getHours(), minutes: at.getMinutes() });
  const day = localDateKey(at);
  if (day === todayKey(now)) return `Today, ${clock}`;
  if (day === yesterdayKey(now)) return `Yesterday, ${clock}`;
  return `${at.getDate()} ${MONTHS_SHORT[at.getMonth()]} ${at.getFullYear()}, ${clock}`;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** "3 decks · 120 cards", or "Cannot be read" for a damaged copy. */
export function formatBackupCounts(record: BackupRecord): string {
  if (record.decks === null || record.cards === null) return "Cannot be read";
  return `${plural(record.decks, "deck", "decks")} · ${plural(record.cards, "card", "cards")}`;
}

/** "820 B", "14 KB", "2.3 MB". */
export function formatBackupSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  const megabytes = bytes / (1024 * 1024);
  return `${megabytes < 10 ? megabytes.toFixed(1) : Math.round(megabytes)} MB`;
}
