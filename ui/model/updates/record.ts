// What the host's updater answers to a check: the offered update, none, or why
// the check failed.

/** A newer version the host offers to install. */
export interface UpdateRecord {
  /** The new version, shown in the dialog's heading. */
  version: string;
  /** The running version. */
  currentVersion: string;
  /** The release date as the manifest gives it, or null. */
  date: string | null;
  /** The release notes, or null when the manifest has none. */
  body: string | null;
  /** The manifest entry as the host received it. */
  rawJson: unknown;
}

export type CheckOutcome = { kind: "update"; record: UpdateRecord } | { kind: "none" } | { kind: "failed"; message: string };

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const optionalText = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

/** Reads the check's reply: a record with a version, null for none, `{error}` for a failure. */
export function readCheckReply(reply: unknown): CheckOutcome {
  if (reply === null || reply === undefined || reply === false) return { kind: "none" };
  if (!isRecord(reply)) return { kind: "failed", message: "the updater's answer was not understood" };
  if (typeof reply.error === "string") return { kind: "failed", message: reply.error };
  const version = optionalText(reply.version);
  if (version === null) return { kind: "failed", message: "the updater's answer names no version" };
  return {
    kind: "update",
    record: {
      version: version.trim(),
      currentVersion: typeof reply.currentVersion === "string" ? reply.currentVersion : "",
      date: optionalText(reply.date),
      body: optionalText(reply.body),
      rawJson: reply.rawJson ?? null,
    },
  };
}
