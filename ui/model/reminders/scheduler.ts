// The daily reminder's one timer. Every schedule and cancel takes a new token,
// and a timer is armed only while its token is still current, so a cancel
// during the asynchronous permission check, or two quick changes of the time,
// leave at most one live timer.
import { localDateKey } from "../dates";
import { nextReminderAt } from "./next-occurrence";
import { REMINDER_SEND_FAILED, reminderNotification } from "./texts";

/** What the scheduler needs from its surroundings; the feature passes the real ones. */
export interface ReminderPlatform<Handle = unknown> {
  now(): Date;
  setTimer(callback: () => void, delayMs: number): Handle;
  clearTimer(handle: Handle): void;
  /** Resolves true when notifications may be shown (see `ensureNotificationPermission`). */
  ensurePermission(): Promise<boolean>;
  /** Due cards over all decks of the current document, when the reminder fires. */
  dueCount(): number;
  /** Shows the notification; a throw or a rejection is logged and ignored. */
  notify(title: string, body: string): void | Promise<void>;
  /** Where a failure to notify is reported; the console by default. */
  logError?(message: string, error: unknown): void;
}

/** The operations offered to the application start and the settings screen. */
export interface ReminderScheduler {
  /** Cancels any pending reminder, checks the permission and arms the timer for the next `time`; a refusal calls `onDenied`. */
  schedule(time: string, onDenied?: () => void): Promise<void>;
  /** Stops the pending reminder, if any, and any schedule still checking the permission. */
  cancel(): void;
  /** When the pending reminder fires, or null when none is pending. */
  pendingAt(): Date | null;
}

/** A scheduler holding at most one pending reminder, firing at most once per local date. */
export function createReminderScheduler<Handle>(platform: ReminderPlatform<Handle>): ReminderScheduler {
  const logError = platform.logError ?? ((message, error) => console.error(message, error));
  let token = 0;
  let pending: { handle: Handle; at: Date } | null = null;
  // The local date of the last reminder shown; the next one goes to a later date.
  let firedOn: string | null = null;

  function stopTimer(): void {
    if (pending) platform.clearTimer(pending.handle);
    pending = null;
  }

  function show(): void {
    try {
      const { title, body } = reminderNotification(platform.dueCount());
      Promise.resolve(platform.notify(title, body)).catch((error: unknown) => logError(REMINDER_SEND_FAILED, error));
    } catch (error) {
      logError(REMINDER_SEND_FAILED, error);
    }
  }

  function fire(own: number, time: string, at: Date): void {
    if (own !== token) return;
    pending = null;
    // A timer may run a little early or, after sleep, very late: either way the
    // date it stood for and the date it fired on are both used up.
    const target = localDateKey(at);
    const fired = localDateKey(platform.now());
    firedOn = fired > target ? fired : target;
    show();
    void schedule(time);
  }

  async function schedule(time: string, onDenied?: () => void): Promise<void> {
    const own = ++token;
    stopTimer();
    let granted: boolean;
    try {
      granted = (await platform.ensurePermission()) === true;
    } catch {
      granted = false;
    }
    // A later schedule or a cancel came while the permission was checked.
    if (own !== token) return;
    if (!granted) {
      onDenied?.();
      return;
    }
    const now = platform.now();
    const at = nextReminderAt(time, now, firedOn);
    pending = { handle: platform.setTimer(() => fire(own, time, at), at.getTime() - now.getTime()), at };
  }

  return {
    schedule,
    cancel() {
      token++;
      stopTimer();
    },
    pendingAt: () => (pending ? new Date(pending.at.getTime()) : null),
  };
}
